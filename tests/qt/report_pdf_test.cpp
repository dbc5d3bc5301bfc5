#include <gtest/gtest.h>

#include <QApplication>
#include <string>
#include <vector>

#include "app/granix_cfg/program.h"
#include "app/main_form/language.h"
#include "app/main_form/main_form.h"
#include "app/main_form/report_rows.h"
#include "core/dp_util/report.h"
#include "core/image/shared.h"
#include "pdf_text.h"
#include "qt/qt_backend.h"
#include "support/main_on_defaults.h"
#include "support/scratch.h"

using namespace forms;
using main_form::Main_Form;
using pdf_text::every_layout;
using pdf_text::lay_out;
using pdf_text::Layout;
using pdf_text::pdf_lines;
using pdf_text::PdfLine;
using pdf_text::split_words;
using pdf_text::words;

namespace {

// Finds the texts of the line's items among the words on paper, in order: each text is one box
// over its words. A word that two texts share (no blank between them) or two boxes whose x-ranges
// meet are texts running into each other.
void expect_items_apart(const PdfLine& got, const dp_util::report_line& want) {
  std::size_t w = 0;
  double prev_x_max = -1;
  std::string prev;
  for (const dp_util::report_part& part : want.parts) {
    const std::vector<std::string> part_words = split_words(part.text);
    if (part_words.empty()) continue;
    const double x_min = w < got.words.size() ? got.words[w].x_min : 0;
    for (const std::string& pw : part_words) {
      ASSERT_LT(w, got.words.size()) << "\"" << part.text << "\" is missing";
      ASSERT_EQ(got.words[w].text, pw) << "\"" << part.text << "\" runs into the text beside it";
      ++w;
    }
    const double x_max = got.words[w - 1].x_max;
    if (!prev.empty()) {
      EXPECT_LT(prev_x_max, x_min) << "\"" << prev << "\" overlaps \"" << part.text << "\"";
    }
    prev = part.text;
    prev_x_max = x_max;
  }
  EXPECT_EQ(w, got.words.size());
}

class ReportPdf : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    image::reset_shared_data();
    auto backend = std::make_unique<qtui::QtBackend>();
    qt = backend.get();
    Application().set_backend(std::move(backend));
    granix_cfg::create_windows(link);
  }
  void TearDown() override {
    main_form::language = 0;
    Application().set_backend(nullptr);
  }

  serial_if::link link;

  qtui::QtBackend* qt = nullptr;
  support::ScratchDir scratch;
};

// Every line lies on the paper, below the one before it and clear of it, page after page, and no
// text on it runs into another.
TEST_P(ReportPdf, EveryLineIsOnThePaperInOrderAndClearOfTheNext) {
  const int dpi = GetParam();
  for (const Layout& layout : every_layout()) {
    for (int lang : {0, 1, 2}) {
      const std::string name = "type " + std::to_string(layout.type) + " method " +
                               std::to_string(layout.method) + " language " + std::to_string(lang) +
                               " at " + std::to_string(dpi) + " dpi";
      SCOPED_TRACE(name);
      lay_out(layout, lang);
      const std::string pdf = scratch.path("report.pdf");
      qt->print_to_file(pdf, dpi);
      dp_util::print_config(main_form::config_report_items(*Main_Form));
      const std::vector<dp_util::report_line> want = pdf_text::report_lines_with_text();
      const std::vector<PdfLine> got = pdf_lines(pdf);
      ASSERT_EQ(got.size(), want.size() + 1);
      EXPECT_EQ(got[0].text, words(dp_util::report_heading()));
      for (std::size_t i = 1; i < got.size(); ++i) {
        const PdfLine& l = got[i];
        const dp_util::report_line& w = want[i - 1];
        SCOPED_TRACE(w.text);
        EXPECT_EQ(l.text, words(w.text));
        expect_items_apart(l, w);
        EXPECT_GE(l.x_min, 0);
        EXPECT_GE(l.y_min, 0);
        EXPECT_LE(l.x_max, l.page_width);
        EXPECT_LE(l.y_max, l.page_height);
        const PdfLine& prev = got[i - 1];
        // One left edge for every line that does not begin with blanks.
        if (w.text[0] != ' ') {
          EXPECT_NEAR(l.x_min, got[0].x_min, 0.5);
        }
        if (l.page == prev.page)
          EXPECT_LE(prev.y_max, l.y_min);
        else
          EXPECT_EQ(l.page, prev.page + 1);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Resolutions, ReportPdf, ::testing::Values(300, 600, 1200));

}  // namespace
