#pragma once
// What the user's locale says about numbers, dates and the language of texts, taken from the
// environment (LC_ALL, LC_NUMERIC, LC_TIME, LC_MESSAGES, LANG) without touching the process's C
// locale.

#include <ctime>
#include <string>

namespace rtl {

// The locale name that governs a category: LC_ALL, then the category's variable (such as
// "LC_MESSAGES"), then LANG; "C" when none is set.
std::string locale_name_for(const char* category_var);

// The decimal separator of the LC_NUMERIC category (UTF-8, one character); "." when the
// locale is unknown.
std::string locale_decimal_sep();

// The short date format of the LC_TIME category in the classic picture form ("dd.mm.yyyy",
// "mm/dd/yy"): d, dd day; m, mm month; yy, yyyy year; other characters stand for themselves.
std::string locale_short_date_format();

// A date in a picture of the form above.
std::string format_date(const std::string& picture, const std::tm& date);

// Turns a strftime date format (as nl_langinfo gives it) into a picture.
std::string date_picture_from_strftime(const std::string& fmt);

}  // namespace rtl
