#pragma once
// What the pretend printer got, and the captions of the multi-point table read back from the
// report's lines by the columns they stand over.

#include <cstddef>
#include <string>
#include <vector>

#include "core/dp_util/report.h"
#include "platform/forms/forms.h"
#include "support/headless.h"

namespace support {

// The texts drawn, in order.
std::vector<forms::PrintText> printed_texts(const headless::HeadlessBackend& b);
// The text drawn at report line n (n = 1 below the heading at 90 units a line), or null.
const forms::PrintText* printed_at_line(const headless::HeadlessBackend& b, int n);
// The drawn text that is exactly text, or null.
const forms::PrintText* printed(const headless::HeadlessBackend& b, const std::string& text);

// Today's date as the report's heading carries it.
std::string today_text();

// The widths of the printer at hand, in the report's font.
dp_util::text_width_fn printer_width();

// The line of the multi-point table's first point: the first line whose first text is "1.Pt";
// lines.size() without one.
std::size_t first_point_line(const std::vector<dp_util::report_line>& lines);

// Reads the caption_lines lines above line row1 (the first point) column by column: each piece
// belongs to the column in which it begins, a column's right edge being where the point's value
// there ends. Fails the test where a caption line is not bold or a piece that fits its column
// does not end at the column's edge. One caption a column (its pieces joined by blanks), from the
// value's column to the last raw value's.
std::vector<std::string> captions_over_columns(const std::vector<dp_util::report_line>& lines,
                                               std::size_t row1, std::size_t caption_lines);

// Fails the test where a text on any line begins where the one before it ends.
void expect_texts_apart(const std::vector<dp_util::report_line>& lines);

}  // namespace support
