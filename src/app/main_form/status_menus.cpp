#include "app/main_form/language.h"
#include "app/main_form/main_form.h"
#include "core/image/shared.h"

namespace main_form {

using forms::TObject;

namespace {

// The status bar's panels: 0 program version, 1 firmware, 2 language, 3 progress of the dump.
constexpr int panel_firmware = 1;
constexpr int panel_language = 2;

}  // namespace

// Right button only. The panel borders themselves belong to no panel.
void TMain_Form::stb_statMouseUp(TObject*, forms::TMouseButton button, int x, int y) {
  if (button != forms::TMouseButton::mbRight) return;
  const auto& panels = stb_stat->panels();
  if (static_cast<int>(panels.size()) <= panel_language) return;
  const int w0 = panels[0].width;
  const int w1 = panels[panel_firmware].width;
  const int w2 = panels[panel_language].width;
  int sx = x, sy = y;
  stb_stat->client_to_screen(sx, sy);
  if (w0 + w1 < x && x < w0 + w1 + w2) {
    men_popup->popup(sx, sy);
    return;
  }
  if (w0 < x && x < w0 + w1) men_popup_ver->popup(sx, sy);
}

// The selections go into the image first, so the refresh in the new language keeps them.
void TMain_Form::set_language(int n) {
  read_form();
  language = n;
  show_params();
}

// Only the pages change; nothing is sent to the unit, and the next identification of a unit
// puts its own version back into register 1001.
void TMain_Form::set_fw_version(int v) {
  read_form();
  image::fw_version() = v;
  adapt_form();
  show_params();
}

void TMain_Form::Deutsch1Click(TObject*) { set_language(0); }
void TMain_Form::English1Click(TObject*) { set_language(1); }
void TMain_Form::Francaise1Click(TObject*) { set_language(2); }

// Every item of the version menu carries its version times 100 as its Tag.
void TMain_Form::men_ver_200Click(TObject* sender) {
  if (auto* item = dynamic_cast<forms::TComponent*>(sender)) set_fw_version(item->tag());
}

}  // namespace main_form
