#pragma once
// The text of a PDF file as pdftotext finds it on the paper: words with their boxes, in lines.

#include <string>
#include <utility>
#include <vector>

#include "core/dp_util/report.h"

namespace pdf_text {

// A word as pdftotext finds it on the paper.
struct PdfWord {
  double x_min, x_max;
  std::string text;
};

// One line of text as pdftotext finds it on the paper, in points from the page's top left.
struct PdfLine {
  int page;
  double y_min, y_max, x_min, x_max;
  double page_width, page_height;
  std::string text;  // the words, one blank between them
  std::vector<PdfWord> words;
};

// The words of the PDF, grouped into lines by their top edge, page by page from the top.
std::vector<PdfLine> pdf_lines(const std::string& pdf);

// The size of every page of the PDF in points, width and height, in order.
std::vector<std::pair<double, double>> pdf_pages(const std::string& pdf);

std::vector<std::string> split_words(const std::string& s);

// The words of a text, one blank between them, as pdftotext gives them.
std::string words(const std::string& s);

// The lines the main window's report prints with text on them, in order, measured with the
// printer's font: the lines a PDF of the report holds below its heading.
std::vector<dp_util::report_line> report_lines_with_text();

// A layout of the main window's pages: the sensor type and, for types 5 and 6, the calibration
// method.
struct Layout {
  int type, method;
};

// Every sensor type; types 5 and 6 with each of their calibration methods (multi-point, free fall,
// single points).
std::vector<Layout> every_layout();

// The main window on the defaults in this layout and language with every calibration point shown:
// the longest report of the layout.
void lay_out(const Layout& l, int lang);

}  // namespace pdf_text
