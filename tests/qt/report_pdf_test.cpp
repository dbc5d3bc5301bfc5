#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/granix_cfg/program.h"
#include "app/main_form/main_form.h"
#include "app/main_form/report_rows.h"
#include "core/dp_util/report.h"
#include "core/image/defaults.h"
#include "core/image/shared.h"
#include "qt/qt_backend.h"
#include "support/scratch.h"

using namespace forms;
using main_form::Main_Form;

namespace {

// One line of text as pdftotext finds it on the paper.
struct PdfLine {
  int page;
  double y_min, y_max, x_min, x_max;
  double page_width, page_height;
  std::string text;  // the words, one blank between them
};

std::string unescape(std::string s) {
  for (auto [from, to] :
       {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}}) {
    for (std::size_t p; (p = s.find(from)) != std::string::npos;)
      s.replace(p, std::string(from).size(), to);
  }
  return s;
}

// The words of the PDF, grouped into lines by their top edge, page by page from the top.
std::vector<PdfLine> pdf_lines(const std::string& pdf) {
  std::string cmd = "pdftotext -bbox '" + pdf + "' -";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return {};
  std::string html;
  char buf[4096];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) html.append(buf, n);
  pclose(p);
  static const std::regex page_re(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
  static const std::regex word_re(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  std::vector<PdfLine> found;  // one per word first
  int page = 0;
  double pw = 0, ph = 0;
  std::istringstream in(html);
  for (std::string row; std::getline(in, row);) {
    std::smatch m;
    if (std::regex_search(row, m, page_re)) {
      ++page;
      pw = std::stod(m[1]);
      ph = std::stod(m[2]);
    } else if (std::regex_search(row, m, word_re)) {
      found.push_back({page, std::stod(m[2]), std::stod(m[4]), std::stod(m[1]), std::stod(m[3]), pw,
                       ph, unescape(m[5])});
    }
  }
  std::stable_sort(found.begin(), found.end(), [](const PdfLine& a, const PdfLine& b) {
    if (a.page != b.page) return a.page < b.page;
    if (std::abs(a.y_min - b.y_min) >= 0.5) return a.y_min < b.y_min;
    return a.x_min < b.x_min;
  });
  std::vector<PdfLine> lines;
  for (const PdfLine& w : found) {
    if (!lines.empty() && lines.back().page == w.page &&
        std::abs(lines.back().y_min - w.y_min) < 0.5) {
      PdfLine& l = lines.back();
      l.text += " " + w.text;
      l.x_max = std::max(l.x_max, w.x_max);
      l.y_max = std::max(l.y_max, w.y_max);
    } else {
      lines.push_back(w);
    }
  }
  return lines;
}

// The words of a report line, one blank between them, as pdftotext gives them.
std::string words(const std::string& s) {
  std::istringstream in(s);
  std::string out, w;
  while (in >> w) out += (out.empty() ? "" : " ") + w;
  return out;
}

class ReportPdf : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    dp_util::reset_shared_data();
    auto backend = std::make_unique<qtui::QtBackend>();
    qt = backend.get();
    Application().set_backend(std::move(backend));
    granix_cfg::create_windows(link);
  }
  void TearDown() override { Application().set_backend(nullptr); }

  serial_if::link link;

  void lay_out(std::int32_t sensor_type) {
    std::copy(dp_util::param_defaults.begin(), dp_util::param_defaults.end(),
              dp_util::param_regs.begin());
    std::copy(dp_util::calib_defaults.begin(), dp_util::calib_defaults.end(),
              dp_util::calib_regs.begin());
    dp_util::sensor_type() = sensor_type;
    dp_util::fw_version() = 630;
    Main_Form->adapt_form();
    Main_Form->show_params();
  }
  // The lines the report prints, in order: the heading, then every line with text.
  static std::vector<std::string> expected_lines() {
    std::vector<std::string> v{dp_util::report_heading()};
    for (const auto& it : main_form::config_report_items(*Main_Form))
      for (const auto& l : dp_util::report_lines(it))
        if (!words(l).empty()) v.push_back(l);
    return v;
  }
  qtui::QtBackend* qt = nullptr;
  support::ScratchDir scratch;
};

// Every line lies on the paper, below the one before it and clear of it, page after page.
TEST_P(ReportPdf, EveryLineIsOnThePaperInOrderAndClearOfTheNext) {
  const int dpi = GetParam();
  for (std::int32_t type : {0, 5, 8}) {
    SCOPED_TRACE("sensor type " + std::to_string(type) + " at " + std::to_string(dpi) + " dpi");
    lay_out(type);
    const std::string pdf = scratch.path("report-" + std::to_string(type) + ".pdf");
    qt->print_to_file(pdf, dpi);
    dp_util::print_config(main_form::config_report_items(*Main_Form));
    const std::vector<std::string> want = expected_lines();
    const std::vector<PdfLine> got = pdf_lines(pdf);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      const PdfLine& l = got[i];
      SCOPED_TRACE(want[i]);
      EXPECT_EQ(l.text, words(want[i]));
      EXPECT_GE(l.x_min, 0);
      EXPECT_GE(l.y_min, 0);
      EXPECT_LE(l.x_max, l.page_width);
      EXPECT_LE(l.y_max, l.page_height);
      if (i == 0) continue;
      const PdfLine& prev = got[i - 1];
      // One left edge for every line that does not begin with blanks.
      if (want[i][0] != ' ') {
        EXPECT_NEAR(l.x_min, got[0].x_min, 0.5);
      }
      if (l.page == prev.page)
        EXPECT_LE(prev.y_max, l.y_min);
      else
        EXPECT_EQ(l.page, prev.page + 1);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Resolutions, ReportPdf, ::testing::Values(300, 600, 1200));

}  // namespace
