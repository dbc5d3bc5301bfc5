/*
 * Puts the German, English or French texts into the two calibration dialogs. Each dialog has a
 * table of control names and captions; the public setters hand the window and its table to
 * set_rows, which looks the controls up by name. The same tables can be read as spans, which stay
 * valid because the tables are static.
 */
#include "core/vkd_messages/lang_calib.h"

#include <span>
#include <string>

#include "core/vkd_messages/lang_calib_tables.h"
#include "core/vkd_messages/lang_main_tables.h"
#include "platform/forms/forms.h"

namespace vkd_messages {

using lang_main::caption_row;

namespace {

// One row per control; the empty name stands for the window caption.
const caption_row calib_full_rows[] = {
    {"", {"Sensor kalibrieren", "Sensor Calibration", "Calibration"}},
    {"cmd_ok", {"Speichern", "Save", "Enregistrer"}},
    {"cmd_abort", {"Abbrechen", "Abort", "Quitter"}},
    {"lbl_qmax", {"Rohwert", "Raw Value", "Valeur brute"}},
    {"lbl_sens_err", {"Sensorfehler!", "Sensor Error!", "Erreur capteur!"}},
};

const caption_row calib_out_rows[] = {
    {"", {"Ausgang kalibrieren", "Output Calibration", "Calibration"}},
    {"cmd_ok", {"Speichern", "Save", "Enregistrer"}},
    {"cmd_abort", {"Abbrechen", "Abort", "Quitter"}},
};

}  // namespace

std::span<const caption_row> lang_calib::calib_full_captions() { return calib_full_rows; }
std::span<const caption_row> lang_calib::calib_out_captions() { return calib_out_rows; }

namespace {

void set_rows(forms::TForm& form, std::span<const caption_row> rows, std::int32_t language) {
  // Tested before language is used as the index into the texts of a row; other values leave the
  // window as it is.
  if (!lang_main::known_language(language)) return;
  for (const caption_row& r : rows) {
    const std::string name = r.name;
    if (name.empty()) {
      form.set_caption(r.text[language]);
    } else if (auto* c = form.find_as<forms::TControl>(name)) {
      // A control the window lacks is passed over, so the other rows still get their texts.
      c->set_caption(r.text[language]);
    }
  }
}

}  // namespace

void set_lang_calib_full(forms::TForm& window, std::int32_t language) {
  set_rows(window, calib_full_rows, language);
}

void set_lang_calib_out(forms::TForm& window, std::int32_t language) {
  set_rows(window, calib_out_rows, language);
}

}  // namespace vkd_messages
