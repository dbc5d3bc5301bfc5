#pragma once
// The rows of the configuration report and its export, read from the main window's controls. An
// item names its value control; the control's binding row gives its caption and unit.

#include <vector>

#include "core/dp_util/report.h"

namespace main_form {

class TMain_Form;

// The items that are visible in the window now, in report order, with the texts of their
// controls as the window shows them. A tab sheet counts by its tab being shown, any other control
// by its own Visible flag, whichever page is shown.
std::vector<dp_util::report_item> config_report_items(const TMain_Form& m);

}  // namespace main_form
