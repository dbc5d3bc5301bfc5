#include "platform/rtl/locale.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>

#include "platform/rtl/text.h"

namespace rtl {

std::string locale_name_for(const char* category_var) {
  for (const char* var : {"LC_ALL", category_var, "LANG"}) {
    const char* v = std::getenv(var);
    if (v != nullptr && *v != '\0') return v;
  }
  return "C";
}

namespace {

// nl_langinfo_l of one item under the locale the environment names for its category.
std::string langinfo(int category_mask, const char* category_var, nl_item item) {
  const std::string name = locale_name_for(category_var);
  locale_t loc = newlocale(category_mask, name.c_str(), static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) {
    loc = newlocale(category_mask, "C", static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0)) return {};
  }
  // The strings come in the locale's own character set; only UTF-8 locales are expected, but
  // an 8-bit one is taken as Windows-1252 rather than passed on as invalid UTF-8.
  locale_t ctype = newlocale(LC_CTYPE_MASK, name.c_str(), static_cast<locale_t>(0));
  std::string codeset = "UTF-8";
  if (ctype != static_cast<locale_t>(0)) {
    codeset = nl_langinfo_l(CODESET, ctype);
    freelocale(ctype);
  }
  std::string value = nl_langinfo_l(item, loc);
  freelocale(loc);
  if (codeset != "UTF-8" && codeset != "ANSI_X3.4-1968") value = cp1252_to_utf8(value);
  return value;
}

}  // namespace

std::string locale_decimal_sep() {
  std::string sep = langinfo(LC_NUMERIC_MASK, "LC_NUMERIC", RADIXCHAR);
  if (sep.empty()) return ".";
  return utf8_substr(sep, 0, 1);
}

std::string date_picture_from_strftime(const std::string& fmt) {
  std::string out;
  for (std::size_t i = 0; i < fmt.size(); ++i) {
    if (fmt[i] != '%' || i + 1 == fmt.size()) {
      out.push_back(fmt[i]);
      continue;
    }
    char c = fmt[++i];
    // Flags and field widths of the GNU extensions (%-d, %_m, %Ey) carry no meaning here.
    while ((c == '-' || c == '_' || c == '0' || c == '^' || c == '#' || c == 'E' || c == 'O') &&
           i + 1 < fmt.size())
      c = fmt[++i];
    switch (c) {
      case 'd': out += "dd"; break;
      case 'e': out += "d"; break;
      case 'm': out += "mm"; break;
      case 'Y': out += "yyyy"; break;
      case 'y': out += "yy"; break;
      case 'F': out += "yyyy-mm-dd"; break;
      case 'D': out += "mm/dd/yy"; break;
      case '%': out += "%"; break;
      default: break;  // names of days and months: not part of a short date
    }
  }
  // A format without day, month and year is no short date.
  if (out.find('d') == std::string::npos || out.find('m') == std::string::npos ||
      out.find('y') == std::string::npos)
    return "dd.mm.yyyy";
  return out;
}

std::string locale_short_date_format() {
  return date_picture_from_strftime(langinfo(LC_TIME_MASK, "LC_TIME", D_FMT));
}

namespace {

std::string two_digits(int v) {
  std::string s = std::to_string(v % 100);
  return s.size() < 2 ? "0" + s : s;
}

}  // namespace

std::string format_date(const std::string& picture, const std::tm& date) {
  std::string out;
  for (std::size_t i = 0; i < picture.size();) {
    const char c = picture[i];
    std::size_t run = 1;
    while (i + run < picture.size() && picture[i + run] == c) ++run;
    if (c == 'd' || c == 'D') {
      out += run >= 2 ? two_digits(date.tm_mday) : std::to_string(date.tm_mday);
    } else if (c == 'm' || c == 'M') {
      out += run >= 2 ? two_digits(date.tm_mon + 1) : std::to_string(date.tm_mon + 1);
    } else if (c == 'y' || c == 'Y') {
      const int year = date.tm_year + 1900;
      out += run >= 3 ? std::to_string(year) : two_digits(year);
    } else {
      out.append(run, c);
    }
    i += run;
  }
  return out;
}

}  // namespace rtl
