#include "core/vkd_messages/lang_live.h"

#include <stdexcept>
#include <string>

#include "core/image/registers.h"
#include "core/image/shared.h"
#include "core/vkd_messages/lang_live_tables.h"
#include "platform/forms/forms.h"

namespace vkd_messages {

namespace lang_live {

namespace {

// The first row carries the window's own name, which control() compares before it searches for a
// control, so the window caption is set like a label. Renaming a control in the form needs the
// same change here.
const caption_row vkd_rows[] = {
    {"VKD_Online3", {"Vantrel ZK Online", "Vantrel ZK Online", "Vantrel ZK Online"}},
    {"Label4", {"Messwert", "Measured value", "Mesure"}},
    {"Label3", {"Temperatur", "Temperature", "Température"}},
    {"Label1", {"Rohwert", "Raw value", "Valeur réelle"}},
    {"Label5", {"Rohwert (gefiltert)", "Raw value (filtered)", "Valeur réelle (filtrée)"}},
    {"lbl_sens_1", {"Sensor 1", "Sensor 1", "Capteur 1"}},
    {"lbl_sens_2", {"Sensor 2", "Sensor 2", "Capteur 2"}},
    {"lbl_sens_3", {"Sensor 3", "Sensor 3", "Capteur 3"}},
    {"lbl_err_1", {"Sensorfehler", "Sensor error", "Erreur capteur"}},
    {"lbl_err_2", {"Sensorfehler", "Sensor error", "Erreur capteur"}},
    {"lbl_err_3", {"Sensorfehler", "Sensor error", "Erreur capteur"}},
    {"lbl_proc_1", {"Prozessindik.", "Process Indic.", "Indic. process"}},
    {"lbl_proc_2", {"Prozessindik.", "Process Indic.", "Indic. process"}},
    {"lbl_proc_3", {"Prozessindik.", "Process Indic.", "Indic. process"}},
    {"lbl_temp_1", {"Temperatur", "Temperature", "Température"}},
    {"lbl_temp_2", {"Temperatur", "Temperature", "Température"}},
    {"lbl_temp_3", {"Temperatur", "Temperature", "Température"}},
    {"BitBtn1", {"Fenster schließen", "Close window", "Fermer la fenêtre"}},
    {"chk_datalogger", {"Datalogger aktiviert", "Data logger activated", "Datalogger"}},
    {"lbl_total", {"Totalisator", "Totalizator", "Totalisateur"}},
};

const caption_row brontf_rows[] = {
    {"Brontf_Online", {"Vantrel ZK Online", "Vantrel ZK Online", "Vantrel ZK Online"}},
    {"label4", {"Messwert", "Measured value", "Mesure"}},
    {"label3", {"Temperatur", "Temperature", "Température"}},
    {"Label1", {"Rohwert", "Raw value", "Valeur réelle"}},
    {"lbl_quality", {"Quality", "Quality", "Quality"}},
    {"lbl_err_1", {"Sensorfehler", "Sensor error", "Erreur capteur"}},
    {"lbl_err_p", {"Prozessindik.", "Process Indic.", "Indic. process"}},
    {"BitBtn1", {"Fenster schließen", "Close window", "Fermer la fenêtre"}},
    {"chk_datalogger", {"Datalogger aktiviert", "Data logger activated", "Datalogger"}},
    {"lbl_total", {"Totalisator", "Totalizator", "Totalisateur"}},
    {"lbl_dens", {"Dichte", "Density", "Densité"}},
    {"lbl_speed", {"Geschwindigkeit", "Velocity", "Vélocité"}},
    {"lbl_volume", {"Durchsatz", "Flow rate", "Débit"}},
    {"lbl_calib", {"Kalibriert", "Calibrated", "Calibrated"}},
};

}  // namespace

std::span<const caption_row> vkd_online3_captions() { return vkd_rows; }
std::span<const caption_row> brontf_online_captions() { return brontf_rows; }

// Kept out of vkd_rows because the text of lbl_raw_avg depends on the sensor type as well as the
// language; set_lang_vkd_online3 applies one of the two rows.
const caption_row raw_ratio_caption = {
    "lbl_raw_avg", {"Rohwert(S1/S2)", "Raw value (S1/S2)", "Valeur réelle (S1/S2)"}};
const caption_row raw_average_caption = {
    "lbl_raw_avg", {"Rohwert(Mittelw.)", "Raw value (Avg.)", "Valeur réelle (moy.)"}};

}  // namespace lang_live

namespace {

using lang_live::caption_row;

forms::TControl& control(forms::TForm& form, const char* name) {
  if (form.name() == name) return form;
  auto* c = form.find_as<forms::TControl>(name);
  // Throwing instead of returning null lets callers use the reference at once, and a table that
  // does not fit its form shows up at the first call.
  if (!c) throw std::logic_error(form.name() + " has no such control: " + name);
  return *c;
}

void set_row(forms::TForm& form, const caption_row& r, int lang) {
  control(form, r.name).set_caption(r.text[lang]);
}

}  // namespace

void set_lang_vkd_online3(forms::TForm& w, std::int32_t language) {
  if (lang_main::known_language(language)) {
    const int lang = static_cast<int>(language);
    for (const auto& r : lang_live::vkd_online3_captions()) set_row(w, r, lang);
    set_row(w,
            image::sensor_type() == image::sensor_rizmo ? lang_live::raw_ratio_caption
                                                        : lang_live::raw_average_caption,
            lang);
  }
  // The three state labels of a column share the place of its sensor-error label.
  for (const char* n : {"1", "2", "3"}) {
    const forms::TControl& err = control(w, ("lbl_err_" + std::string(n)).c_str());
    for (const char* state : {"lbl_temp_", "lbl_proc_"}) {
      forms::TControl& l = control(w, (state + std::string(n)).c_str());
      l.set_top(err.top());
      l.set_left(err.left());
    }
  }
}

void set_lang_brontf_online(forms::TForm& w, std::int32_t language) {
  // Returns before language can index the texts; this window has no layout step that would still
  // have to run.
  if (!lang_main::known_language(language)) return;
  for (const auto& r : lang_live::brontf_online_captions())
    set_row(w, r, static_cast<int>(language));
}

// The text is the same whatever the language. The cast turns a negative state into a large
// unsigned number, -1 becoming 4294967295, so it ends in the default case like 5 and above.
std::string ac_status_text(std::int32_t state) {
  switch (static_cast<std::uint32_t>(state)) {
    case 0: return "Inactive ";
    case 1: return "In Porgress ";
    case 2: return "Suspended - Sensor Err ";
    case 3: return "Suspended - Low Flow ";
    case 4: return "Suspended - Digital In ";
    default: return "Undefined";
  }
}

}  // namespace vkd_messages
