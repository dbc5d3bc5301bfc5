#pragma once
// The program's message boxes. Titles and buttons are the same in every language.

#include <string>

namespace dp_util {

// Error icon, title "Error", OK.
void show_error_box(const std::string& text);
// Information icon, title "Information", OK.
void show_info_box(const std::string& text);
// No icon, titled with the application title, OK: file and print failures.
void show_plain_box(const std::string& text);
// Question icon, title "Confirm", OK and Cancel; true when the user chose OK.
bool confirm_box(const std::string& text);

}  // namespace dp_util
