/*
 * Each box is a call to message_box on the one application object; only confirm_box uses the
 * result, and any answer other than mrOk, such as Cancel, comes back as false.
 */
#include "core/dp_util/boxes.h"

#include "platform/forms/forms.h"

namespace dp_util {

void show_error_box(const std::string& text) {
  forms::Application().message_box(forms::MsgKind::Error, "Error", text);
}

void show_info_box(const std::string& text) {
  forms::Application().message_box(forms::MsgKind::Information, "Information", text);
}

void show_plain_box(const std::string& text) {
  forms::TApplication& app = forms::Application();
  app.message_box(forms::MsgKind::Plain, app.title(), text);
}

bool confirm_box(const std::string& text) {
  return forms::Application().message_box(forms::MsgKind::Confirmation, "Confirm", text) ==
         forms::mrOk;
}

}  // namespace dp_util
