/*
 * Reads a PDF back as lines of words with boxes, and builds from the main window the lines a
 * report is expected to hold, so that tests can compare the two. Both PDF readers run pdftotext
 * anew on each call and scan its output row by row. The expected lines depend on the shared main
 * window and printer, so a layout has to be applied before they are asked for.
 */
#include "pdf_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <regex>
#include <sstream>

#include "app/main_form/language.h"
#include "app/main_form/main_form.h"
#include "app/main_form/report_rows.h"
#include "core/image/shared.h"
#include "platform/forms/forms.h"
#include "support/main_on_defaults.h"

namespace pdf_text {

namespace {

std::string unescape(std::string s) {
  // The ampersand comes last: "&amp;lt;" stands for the text "&lt;", and decoding "&amp;" first
  // would go on to turn it into "<".
  for (auto [from, to] :
       {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}}) {
    for (std::size_t p; (p = s.find(from)) != std::string::npos;)
      s.replace(p, std::string(from).size(), to);
  }
  return s;
}

// What pdftotext -bbox makes of the file: an XHTML page with a page element per page and a word
// element per word.
std::string bbox_html(const std::string& pdf) {
  std::string cmd = "pdftotext -bbox '" + pdf + "' -";
  FILE* p = popen(cmd.c_str(), "r");
  // If the pipe cannot be opened the text is empty, and both readers then return an empty list.
  if (!p) return {};
  std::string html;
  char buf[4096];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) html.append(buf, n);
  pclose(p);
  return html;
}

const std::regex page_re(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");

}  // namespace

std::vector<PdfLine> pdf_lines(const std::string& pdf) {
  static const std::regex word_re(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  std::vector<PdfLine> found;  // one per word first
  int page = 0;
  double pw = 0, ph = 0;
  std::istringstream in(bbox_html(pdf));
  for (std::string row; std::getline(in, row);) {
    std::smatch m;
    // The page number, counted from 1, and the size stay in force for the word rows that follow,
    // until the next page row.
    if (std::regex_search(row, m, page_re)) {
      ++page;
      pw = std::stod(m[1]);
      ph = std::stod(m[2]);
    } else if (std::regex_search(row, m, word_re)) {
      const double x_min = std::stod(m[1]), x_max = std::stod(m[3]);
      found.push_back({page,
                       std::stod(m[2]),
                       std::stod(m[4]),
                       x_min,
                       x_max,
                       pw,
                       ph,
                       unescape(m[5]),
                       {{x_min, x_max, unescape(m[5])}}});
    }
  }
  // Tops less than 0.5 point apart count as level and the left edge decides. The merge below looks
  // only at the last line, so it needs the words of a line side by side.
  std::stable_sort(found.begin(), found.end(), [](const PdfLine& a, const PdfLine& b) {
    if (a.page != b.page) return a.page < b.page;
    if (std::abs(a.y_min - b.y_min) >= 0.5) return a.y_min < b.y_min;
    return a.x_min < b.x_min;
  });
  std::vector<PdfLine> lines;
  for (const PdfLine& w : found) {
    // The line keeps the top of its first word: after a word at 100.0, one at 100.3 would join it
    // and one at 100.5 would start a new line.
    if (!lines.empty() && lines.back().page == w.page &&
        std::abs(lines.back().y_min - w.y_min) < 0.5) {
      PdfLine& l = lines.back();
      l.text += " " + w.text;
      l.words.push_back(w.words[0]);
      l.x_max = std::max(l.x_max, w.x_max);
      l.y_max = std::max(l.y_max, w.y_max);
    } else {
      lines.push_back(w);
    }
  }
  return lines;
}

std::vector<std::pair<double, double>> pdf_pages(const std::string& pdf) {
  std::vector<std::pair<double, double>> pages;
  std::istringstream in(bbox_html(pdf));
  for (std::string row; std::getline(in, row);) {
    std::smatch m;
    // A page without words is counted here too, though it adds nothing to pdf_lines.
    if (std::regex_search(row, m, page_re)) pages.emplace_back(std::stod(m[1]), std::stod(m[2]));
  }
  return pages;
}

std::vector<std::string> split_words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

std::string words(const std::string& s) {
  std::string out;
  for (const std::string& w : split_words(s)) out += (out.empty() ? "" : " ") + w;
  return out;
}

std::vector<dp_util::report_line> report_lines_with_text() {
  forms::TPrinter& prn = forms::Printer();
  prn.font.name = "courier new";
  prn.font.size = 10;
  // Sets the weight before each measurement; the font belongs to the shared printer and stays
  // changed afterwards.
  const auto width = [&prn](const std::string& s, bool bold) {
    prn.font.bold = bold;
    return prn.text_width(s);
  };
  std::vector<dp_util::report_line> v;
  for (auto& l :
       dp_util::report_lines(main_form::config_report_items(*main_form::Main_Form), width))
    if (!words(l.text).empty()) v.push_back(std::move(l));
  return v;
}

std::vector<Layout> every_layout() {
  std::vector<Layout> v;
  // Nine types with one entry and two with three give 15 layouts.
  for (int type = 0; type <= 10; ++type) {
    if (type == 5 || type == 6)
      for (int method : {0, 1, 2}) v.push_back({type, method});
    else
      v.push_back({type, 0});
  }
  return v;
}

// The main window must already exist. The layout's values are written over the defaults, and the
// form is adapted and filled only once they and the language are set.
void lay_out(const Layout& l, int lang) {
  support::defaults_into_images();
  image::sensor_type() = l.type;
  image::calib_regs[193] = l.method;
  image::calib_regs[2] = 5;    // five points per sensor
  image::calib_regs[194] = 5;  // five multi-point and expert points
  image::fw_version() = 630;
  main_form::language = lang;
  main_form::Main_Form->adapt_form();
  main_form::Main_Form->show_params();
}

}  // namespace pdf_text
