#include "core/vkd_messages/lang_main.h"

#include <algorithm>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/image/shared.h"
#include "core/vkd_messages/lang_main_tables.h"
#include "core/vkd_messages/messages.h"
#include "platform/forms/forms.h"

namespace vkd_messages {

using lang_main::caption_row;

namespace {

// A caption that carries an item number: the number is written in front of (or into) the text.
struct numbered_row {
  const char* name;
  // Base of the number, not always the printed one: set_measuring_range takes 1 off while the unit
  // item is hidden, and set_system_page adds 3 or 4, so the backlight rows hold the offsets 0 and
  // 1.
  int item;
  const char* text[lang_main::language_count];
};

// The sensor suffix is joined on directly, so any blank between title and suffix has to come from
// the suffix.
const char* const app_title[] = {
    "Olvani Vantrel ZK - Konfigurationsprogramm",
    "Olvani Vantrel ZK - Device Configuration Program",
    "Olvani Vantrel ZK - Programme de configuration",
};

const char* const language_panel[] = {"Sprache: Deutsch", "Language: English", "Langue : Français"};

// Goes into an edit field through set_text, not through a caption, and so cannot be a row of the
// caption tables.
const char* const dens_conv_text[] = {"Pneumatisch", "Pneumatic", "pneumatique"};

// ---- calibration tables: raw-value and point labels ----

const char* const raw_value[] = {"Rohwert", "Raw value", "Valeur brute"};
const char* const point_word[] = {"Kalibrierpunkt", "Calibration point", "Point de calibration"};

// ---- measuring range ----

// The unit item: temperature for sensor type 8, time for every other type.
const char* const temperature_unit_item[] = {"1.3 Temperatureinheit", "1.3 Temperature unit",
                                             "1.3 Unité de température"};
// The number 1.3 is part of the text because only the items after this one move when it is hidden.
const char* const time_unit_item[] = {"1.3 Zeiteinheit", "1.3 Time scale", "1.3 Unité de temps"};

// "1." + item + " " + text; one lower while the unit item lbl_1_3 is hidden.
const numbered_row range_items[] = {
    {"lbl_1_4", 4, "Kommastelle", "Decimal point", "Position de la virgule"},
    {"lbl_1_5", 5, "Messbereichsanfang", "Set point low", "Valeur de début de mesure"},
    {"lbl_1_6", 6, "Messbereichsende", "Set point high", "Valeur de fin de mesure"},
    {"lbl_1_7", 7, "Filterwert", "Filter", "Filtre"},
    {"lbl_quorin_buf", 8, "Filter Buffer", "Filter Buffer", "Filter Buffer"},
    {"lbl_quorin_flim", 9, "Hochpassfilter", "High pass filter", "Filtre pare haut"},
};
// Hidden together with lbl_1_3, and then keeps its text.
const numbered_row low_flow_item = {"lbl_1_8", 8, "Schleichmenge (Low flow)", "Low flow",
                                    "Low flow"};

// ---- analog outputs ----

const caption_row temperature_range_items[] = {
    {"lbl_3_4", "4.5 Temperatur 4mA", "4.5 Temperature 4mA", "4.5 Température 4mA"},
    {"lbl_3_5", "4.6 Temperatur 20mA", "4.6 Temperature 20mA", "4.6 Température 20mA"},
};
// Names the same two controls as temperature_range_items. Exactly one of the tables is written per
// call, so both must list the same controls or a text of the other kind would stay behind.
const caption_row velocity_range_items[] = {
    {"lbl_3_4", "4.5 Geschwindigkeit 4mA", "4.5 Velocity 4mA", "4.5 Vitesse 4mA"},
    {"lbl_3_5", "4.6 Geschwindigkeit 20mA", "4.6 Velocity 20mA", "4.6 Vitesse 20mA"},
};

// Control names of one analog output. The texts are not stored here because their numbers depend
// on the range items and on the language.
struct output_group {
  const char* group;
  // Written only while the range items are shown.
  const char* variable;
  const char* cal_4ma;
  const char* cal_20ma;
};
// The row position gives the output number, row 0 being output 1. The loop in set_analog_outputs
// runs over exactly three rows, so its bound has to change together with this table.
const output_group output_groups[] = {
    {"grp_aout_1", "lbl_aout_fun_1", "lbl_3_7_1", "lbl_3_8_1"},
    {"grp_aout_2", "lbl_aout_fun_2", "lbl_3_7_2", "lbl_3_8_2"},
    {"grp_aout_3", "lbl_aout_fun_3", "lbl_3_7_3", "lbl_3_8_3"},
};
// Followed by the output number, as in "4.7 Analog output 1".
const char* const output_word[] = {"Analogausgang", "Analog output", "Sortie analogique"};
const char* const variable_word[] = {"Ausgangswert", "Output variable", "Variable de sortie"};
const char* const cal_4ma_word[] = {"Kalibrierung 4mA", "Calibration 4mA", "Calibration 4mA"};
const char* const cal_20ma_word[] = {"Kalibrierung 20mA", "Calibration 20mA", "Calibration 20mA"};

// ---- system page: after the system prefix ----

const caption_row system_items[] = {
    {"lbl_7_1", "1. Sprache - Auswerteeinheit", "1. Language - controller", "1. Langue"},
    {"grp_syst_calib", "2. Sensoren", "2. Sensors", "2. Capteurs"},
    {"grp_syst_dsp", "3. Anzeige", "3. Display", "3. Afficheur"},
    {"lbl_7_3_1", "3.1. Sensor Info", "3.1. Sensor Info", "3.1. Information capteur"},
    {"lbl_dsp_warning", "3.2. Prozessindikator", "3.2. Process indicator",
     "3.2. Indicateur de process"},
    {"lbl_7_3_2", "3.3. Totalisator", "3.3. Total Counter", "3.3. Totalisateur"},
    {"lbl_7_4", "4. Adresse", "4. Address", "4. Adresse"},
    {"lbl_7_5", "5. Baudrate", "5. Baud rate", "5. Débit en Bauds"},
    {"lbl_pass", "6. Passwort", "6. Password", "6. Mot de passe"},
};

// P + "3." + (backlight number + item) + text; the German contrast has no blank after its number.
const numbered_row backlight_items[] = {
    {"lbl_7_3_3", 0, ". Backlight", ". Backlight", ". Rétroéclairge"},
    {"lbl_contrast_1", 1, ".Kontrast", ". Contrast", ". Contraste"},
};

// Written for every sensor type with fixed numbers, whether or not the two items are visible. The
// counted items carry on from the 2 of the second row.
const caption_row fixed_sensor_items[] = {
    {"lbl_7_2_1", "2.1. Sensor 1", "2.1. Sensor 1", "2.1. Capteur 1"},
    {"lbl_7_2_2", "2.2. Sensor 2", "2.2. Sensor 2", "2.2. Capteur 2"},
};
// P + "2." + k + text, k counting on past each visible item before it (from 2 after lbl_7_2_2).
const caption_row counted_sensor_items[] = {
    {"lbl_7_2_3", ". Sensor 3", ". Sensor 3", ". Capteur 3"},
    {"lbl_7_2_4", ". Kalibrierung", ". Calibration", ". Calibration"},
    {"lbl_7_2_5", ". Sensor", ". Sensor", ". Capteur"},
};
// Sensor types 5 and 6: lbl_7_2_3 names the calibration method list; lbl_7_2_4 keeps its text.
const caption_row brontf_sensor_items[] = {
    {"lbl_7_2_3", "2.1. Kalibrierung", "2.1. Calibration", "2.1. Calibration"},
    {"lbl_7_2_5", "2.3. Sensor", "2.3. Sensor", "2.3. Capteur"},
};

// ---- auto-calibration: after the service prefix ----

const caption_row autocalib_items[] = {
    {"lbl_8_1_1", "1.1. Messbereich", "1.1. Measuring Range", "1.1. Valeur d´entrée Max."},
    {"lbl_8_1_2", "1.2. Korrektur-Filter", "1.2. Correction Filter", "1.2. Filtre de correction"},
    {"lbl_8_1_3", "1.3. Integrationszeit", "1.3. Integration Time", "1.3. Durée d´intégration"},
    {"lbl_8_1_4", "1.4. Mindest-Beladung", "1.4. Minimum Load", "1.4. Charge Min."},
    {"lbl_8_1_5", "1.5. Kalibrier-Faktor", "1.5. Calibration Factor",
     "1.5. Facteur de calibration"},
};

// ---- calibration page of sensor types 5 and 6, by the method in register 3193 ----

const caption_row tandor_items[] = {
    {"lbl_bront_td_cal_fact", "2.3. Kalibrierfaktor Kk (Ke, Kd)",
     "2.3. Calibration factor Kk (Ke, Kd)", "2.3. Facteur de calibration Kk (Ke, Kd)"},
    {"lbl_q_limit", "2.6. Q-Schwelle", "2.6. Q-Limit", "2.6. Seuil"},
    {"chk_ref_sens", "2.9. Ref. Sensor", "2.9. Ref. Sensor", "2.9. Ref. Sensor"},
};
// Method 1. A control listed for one method only, such as lbl_bront_fall, is not touched when
// another method is in force and then keeps its last text.
const caption_row tandix_items[] = {
    {"lbl_bront_td_cal_fact", "2.2. Kalibrierfaktor Kk (Ke, Kd)",
     "2.2. Calibration factor Kk (Ke, Kd)", "2.2. Facteur de calibration Kk (Ke, Kd)"},
    {"lbl_exp_d100", "2.5. Schüttdichte", "2.5. Bulk density", "2.5. Densité en vrac"},
    {"lbl_unit_factor", "2.6. Einheitsfaktor", "2.6. Unit factor", "2.6. Unit factor"},
    {"lbl_bront_fall", "2.7. Fallhöhe", "2.7. Fall height", "2.7. Fall height"},
    {"lbl_q_limit", "2.8. Q-Schwelle", "2.8. Q-Limit", "2.8. Seuil"},
    {"lbl_d100_raw", "2.9. Schüttdichte (Rohwert)", "2.9. Bulk density (raw)",
     "2.9. Densité en vrac (brute)"},
    {"chk_ref_sens", "2.11. Ref. Sensor", "2.11. Ref. Sensor", "2.11. Ref. Sensor"},
};
// Every other method value: density and velocity calibrated separately.
const caption_row separate_items[] = {
    {"lbl_bront_td_cal_fact", "2.3. Kalibrierfaktor Kk (Ke, Kd)",
     "2.3. Calibration factor Kk (Ke, Kd)", "2.3. Facteur de calibration Kk (Ke, Kd)"},
    {"lbl_exp_d100", "2.6. Schüttdichte", "2.6. Bulk density", "2.6. Densité en vrac"},
    {"lbl_unit_factor", "2.7. Einheitsfaktor", "2.7. Unit factor", "2.7. Unit factor"},
    {"chk_ref_sens", "2.11. Ref. Sensor", "2.11. Ref. Sensor", "2.11. Ref. Sensor"},
};

// ---- roping compensation: after "2.5." or "2.7." ----

const caption_row roping_items[] = {
    {"grp_rop_comp", " Strähnenkompensation", " Roping Compenstion",
     " Compensation des turbulences"},
    {"lbl_4_7_1", "1. Förderart", "1. Conveyor", "1. Type de transport"},
    {"lbl_4_7_2", "2. Intensität", "2. Intensity", "2. Intensité"},
    {"lbl_rop_ka", "3. Ka", "3. Ka", "3. Ka"},
};

// ---- item lists ----

enum class list_how {
  // Needs a list that already holds at least `first` plus the number of new texts. Items outside
  // that range stay as they are.
  replaced,  // the items from `first` on get new texts in place; the list keeps its length
  refilled,  // the list is cleared and the items are added
  // German and English refill; French replaces in place and so finds the three items that the
  // German start-up call added to the one-item designed list
  refilled_french_replaced,
};

// One combo box with its items in each language. The position of a text in the vector is the
// item's index, counted from `first` when replacing and from 0 when refilling, so all languages
// must keep the same order.
struct list_row {
  const char* name;
  list_how how;
  // Used only when replacing; a refill ignores it. With 2, as for cmb_brontf_calib, the first new
  // text goes to item 2.
  int first;
  std::vector<const char*> items[lang_main::language_count];
};

// clang-format off
const list_row item_lists[] = {
    {"cmb_rop_comp", list_how::replaced, 0,
     {{"AUS", "pneumatisch", "gravimetrisch", "manuell"},
      {"OFF", "pneumatic", "free fall", "manual"},
      {"OFF", "Pneumatique", "Chute libre", "Réglages Vantrel"}}},
    {"cmb_aout_fun1", list_how::replaced, 0,
     {{"Durchsatz", "Dichte", "Geschwindigkeit"}, {"Flow value", "Density", "Velocity"},
      {"Flow value", "Densité", "Vitesse"}}},
    {"cmb_aout_fun2", list_how::replaced, 0,
     {{"Durchsatz", "Dichte", "Geschwindigkeit"}, {"Flow value", "Density", "Velocity"},
      {"Flow value", "Densité", "Vitesse"}}},
    {"cmb_aout_fun3", list_how::replaced, 0,
     {{"Durchsatz", "Dichte", "Geschwindigkeit"}, {"Flow value", "Density", "Velocity"},
      {"Flow value", "Densité", "Vitesse"}}},
    {"cmb_aout_al_mode", list_how::replaced, 0,
     {{"Alarm", "Ausgang halten"}, {"Alarm", "Freeze"}, {"Alarm", "Freeze"}}},
    {"cmb_imp_fun_1", list_how::replaced, 0,
     {{"Keine", "Reinigung", "Menge"}, {"None", "Cleaning", "Quantity"},
      {"Aucune", "Nettoyage", "Par quantité"}}},
    {"cmb_imp_fun_2", list_how::replaced, 0,
     {{"Keine", "Reinigung"}, {"None", "Cleaning"}, {"Aucune", "Nettoyage"}}},
    {"cmb_cin_corr", list_how::replaced, 0, {{"AUS", "EIN"}, {"OFF", "ON"}, {"OFF", "ON"}}},
    {"cmb_inp1_fun", list_how::refilled_french_replaced, 0,
     {{"keine", "reset Totalisator", "Autokalibration"}, {"none", "reset Totalizator", "Auto-Cal"},
      {"Aucune", "Reset du totalisateur", "Auto-Cal"}}},
    {"cmb_inp2_fun", list_how::refilled_french_replaced, 0,
     {{"keine", "reset Totalisator", "Autokalibration"}, {"none", "reset Totalizator", "Auto-Cal"},
      {"Aucune", "Reset du totalisateur", "Auto-Cal"}}},
    {"cmb_imp_p", list_how::replaced, 0,
     {{"Sekunde", "Minute", "Stunde"}, {"second", "minute", "hour"},
      {"secondes", "minutes", "heures"}}},
    // German "N.C" without its final point
    {"cmb_al1mode", list_how::replaced, 0, {{"N.O.", "N.C"}, {"N.O.", "N.C."}, {"N.O.", "N.C."}}},
    {"cmb_inp1_dir", list_how::replaced, 0,
     {{"direkt", "invertiert"}, {"N.O.", "N.C."}, {"N.O.", "N.C."}}},
    {"cmb_inp2_dir", list_how::replaced, 0,
     {{"direkt", "invertiert"}, {"N.O.", "N.C."}, {"N.O.", "N.C."}}},
    {"cmb_al_messw", list_how::refilled, 0,
     {{"aktualisieren", "halten"}, {"update", "hold"}, {"update", "hold"}}},
    {"cmb_al1sens_1", list_how::replaced, 0,
     {{"AUS", "ERR", "PROC"}, {"OFF", "ERR", "PROC"}, {"Aucune", "ERR", "PROC"}}},
    {"cmb_cal_mode", list_how::replaced, 0,
     {{"einzeln", "Mittelwert"}, {"separate", "average"}, {"indépendante", "moyenne"}}},
    {"cmb_sens_avg_1", list_how::replaced, 0, {{"AUS", "EIN"}, {"OFF", "ON"}, {"OFF", "ON"}}},
    {"cmb_sens_avg_2", list_how::replaced, 0, {{"AUS", "EIN"}, {"OFF", "ON"}, {"OFF", "ON"}}},
    {"cmb_sens_avg_3", list_how::replaced, 0, {{"AUS", "EIN"}, {"OFF", "ON"}, {"OFF", "ON"}}},
    {"cmb_dsp_info", list_how::replaced, 0, {{"AUS", "EIN"}, {"OFF", "ON"}, {"OFF", "ON"}}},
    {"cmb_dsp_total", list_how::replaced, 0, {{"AUS", "EIN"}, {"OFF", "ON"}, {"OFF", "ON"}}},
    {"cmb_dsp_warn", list_how::replaced, 0, {{"AUS", "EIN"}, {"OFF", "ON"}, {"OFF", "ON"}}},
    {"cmb_bront_conv", list_how::replaced, 0,
     {{"Freifall", "Rutsche"}, {"Freefall", "Slide"}, {"Chute libre", "glissière"}}},
    // items 0 and 1 stay "Tandor" and "Tandix"
    {"cmb_brontf_calib", list_how::replaced, 2, {{"einzeln"}, {"separate"}, {"separate"}}},
};
// clang-format on

// The alarm type list (its index is register 2028): the none item, then by sensor type.
const char* const alarm_none[] = {"keine", "none", "Aucune"};

std::vector<std::string> numbers(int from, int to) {
  std::vector<std::string> v;
  for (int i = from; i <= to; ++i) v.push_back(std::to_string(i));
  return v;
}

// The lists the window is made with that are not the German column of a language list. The
// designed alarm list has "Keine" where the language list has "keine", the pulse functions
// "keine" where it has "Keine"; the digital-input functions hold one item until the language
// refills them.
std::vector<lang_main::item_list> own_designed_lists() {
  std::vector<std::string> ports;
  for (int i = 1; i <= 100; ++i)
    ports.push_back(i < 10 ? "COM " + std::to_string(i) : "COM" + std::to_string(i));
  const std::vector<std::string> bauds{"4800", "9600", "19200", "38400"};
  const std::vector<std::string> conveying{"Freifall", "Rutsche", "Pneumatisch"};
  const std::vector<std::string> alarm_output{"AUS", "ERR", "PROC"};
  return {
      {"cmb_com", ports},
      {"cmb_baud", bauds},
      {"cmb_baudrate", bauds},
      {"cmb_srate",
       {"1/s", "20 /Min", "10 /Min", "5 /Min", "1 /Min", "20 /Std", "10 /Std", "5 /Std", "1 /Std"}},
      {"cmb_decp", {"0000", "000.0", "00.00", "0.000"}},
      {"cmb_unit_sp", {"m/s", "mm/s", "ft/s"}},
      {"cmb_unit_temp", {"°C", "°F"}},
      {"cmb_cal_pts3", numbers(2, 5)},
      {"cmb_rop_comp", numbers(2, 5)},
      {"cmb_bront_pts", numbers(1, 5)},
      {"cmb_ref_mode", {"Manual", "Auto"}},
      {"cmb_al1typ", {"Keine", "MIN", "MAX"}},
      {"cmb_al1mode", {"AST", "RST"}},
      {"cmb_al_messw", alarm_output},
      {"cmb_aout_fun1", conveying},
      {"cmb_aout_fun2", conveying},
      {"cmb_aout_fun3", conveying},
      {"cmb_imp_fun_1", {"keine", "Reinigung", "Menge"}},
      {"cmb_imp_fun_2", {"keine", "Reinigung"}},
      {"cmb_inp1_fun", {"keine"}},
      {"cmb_inp2_fun", {"keine"}},
      {"cmb_sens_mode", {"Granix", "Minaro"}},
      // The language replaces the items after these two.
      {"cmb_brontf_calib", {"Tandor", "Tandix"}},
      {"cmb_lang", {"D", "E", "F"}},
  };
}

// ---- access to the window ----

template <class T = forms::TControl>
T& control(forms::TForm& w, const char* name) {
  auto* c = w.find_as<T>(name);
  // A wrong name is a programming error, so it throws instead of being skipped. Texts written
  // before the throw stay, which leaves the window partly in the new language.
  if (!c) throw std::logic_error(std::string("main window has no such control: ") + name);
  return *c;
}

// Takes a std::string because many captions are put together at run time from a number and a word.
void set_caption(forms::TForm& w, const char* name, const std::string& text) {
  control(w, name).set_caption(text);
}

// Asks the control at the time of the call, so a number derived from it is right only for the
// layout in force then. A later layout change needs the texts set again.
bool visible(forms::TForm& w, const char* name) { return control(w, name).visible(); }

// Looks the name up as a tab sheet because tab_visible belongs to sheets; it is asked separately
// from the visible() state used for the other controls.
bool tab_shown(forms::TForm& w, const char* name) {
  return control<forms::TTabSheet>(w, name).tab_visible();
}

std::string num(int n) { return std::to_string(n); }

// Uses lang as an array index without checking it, so callers must have passed known_language
// first. The prefix goes in front of each row unchanged: "8." and "3.1. Sensor Info" give "8.3.1.
// Sensor Info".
void set_rows(forms::TForm& w, std::span<const caption_row> rows, int lang,
              const std::string& prefix = {}) {
  for (const auto& r : rows) set_caption(w, r.name, prefix + r.text[lang]);
}

// ---- the parts of the window ----

void set_calibration_tables(forms::TForm& w, int lang) {
  // Point k of the averaged page is item 2.4.(2k-1); of sensor page s (1..3) item 2.(3+s).(2k).
  // The item number is padded with blanks to 9 characters.
  auto point = [&](const std::string& item, int k) {
    std::string cap = item;
    // resize would also cut a longer text, but the longest item built here, such as "2.6.10", has
    // 6 characters. "2.4.1" gets 4 blanks, so the point numbers start at the same character
    // position.
    cap.resize(9, ' ');
    return cap + num(k) + ". " + point_word[lang];
  };
  // One pass per calibration point, covering the averaged page, the three sensor pages and the two
  // lbl_cal_exp sets.
  for (int k = 1; k <= 5; ++k) {
    const std::string p = num(k);
    // Gives the odd numbers 2.4.1 to 2.4.9. The name is a temporary string that lives until the
    // call returns, so passing its c_str() is valid here but the pointer must not be kept.
    set_caption(w, ("lbl_cal_" + p).c_str(), point("2.4." + num(2 * k - 1), k));
    set_caption(w, ("lbl_roh_" + p).c_str(), raw_value[lang]);
    for (int s = 1; s <= 3; ++s) {
      const std::string sp = num(s) + "_" + p;
      // Even numbers, since x.1 is the calibration factor of the page in the plain captions.
      // Sensor 2, point 3 is lbl_cal_2_3 and gets "2.5.6", padded, then "3. " and the point word.
      set_caption(w, ("lbl_cal_" + sp).c_str(), point("2." + num(3 + s) + "." + num(2 * k), k));
      set_caption(w, ("lbl_roh_" + sp).c_str(), raw_value[lang]);
    }
    // These two sets carry no item number, only the point number, so the padding of point() is not
    // used.
    for (const char* v : {"d", "v"}) {
      const std::string vp = std::string(v) + "_" + p;
      set_caption(w, ("lbl_cal_exp_" + vp).c_str(), p + ". " + point_word[lang]);
      set_caption(w, ("lbl_raw_exp_" + vp).c_str(), raw_value[lang]);
    }
  }
}

void set_measuring_range(forms::TForm& w, int lang) {
  const bool type8 = image::sensor_type() == 8;
  set_caption(w, "lbl_1_3", (type8 ? temperature_unit_item : time_unit_item)[lang]);
  const bool unit_shown = visible(w, "lbl_1_3");
  const int shift = unit_shown ? 0 : 1;
  auto numbered = [&](const numbered_row& r) {
    set_caption(w, r.name, "1." + num(r.item - shift) + " " + r.text[lang]);
  };
  for (const auto& r : range_items) numbered(r);
  if (unit_shown) numbered(low_flow_item);
}

void set_analog_outputs(forms::TForm& w, int lang) {
  set_rows(w,
           image::sensor_type() == 8 ? std::span<const caption_row>(temperature_range_items)
                                     : std::span<const caption_row>(velocity_range_items),
           lang);
  // With the range items shown the groups are 4.7 to 4.9 with sub-items 1 (output variable), 2, 3;
  // without them 4.5 to 4.7, the variable items hidden and unchanged, and the calibration items
  // 1 and 2, in French still 2 and 3.
  const bool range_shown = visible(w, "lbl_3_5");
  const int first_group = range_shown ? 7 : 5;
  const int first_cal = range_shown || lang == 2 ? 2 : 1;
  for (int i = 0; i < 3; ++i) {
    const auto& g = output_groups[i];
    const std::string item = "4." + num(first_group + i);
    set_caption(w, g.group, item + " " + output_word[lang] + " " + num(i + 1));
    if (range_shown) set_caption(w, g.variable, item + ".1 " + variable_word[lang]);
    set_caption(w, g.cal_4ma, item + "." + num(first_cal) + " " + cal_4ma_word[lang]);
    set_caption(w, g.cal_20ma, item + "." + num(first_cal + 1) + " " + cal_20ma_word[lang]);
  }
}

void set_system_page(forms::TForm& w, int lang, const std::string& p) {
  set_rows(w, system_items, lang, p);

  const int backlight = visible(w, "lbl_7_3_2") ? 4 : 3;
  for (const auto& r : backlight_items)
    set_caption(w, r.name, p + "3." + num(backlight + r.item) + r.text[lang]);

  set_rows(w, fixed_sensor_items, lang, p);
  const std::int32_t type = image::sensor_type();
  if (type == 5 || type == 6) {
    set_rows(w, brontf_sensor_items, lang, p);
    return;
  }
  int k = 2;
  const char* before = "lbl_7_2_2";
  for (const auto& r : counted_sensor_items) {
    if (visible(w, before)) ++k;
    set_caption(w, r.name, p + "2." + num(k) + r.text[lang]);
    before = r.name;
  }
}

void set_brontf_calibration(forms::TForm& w, int lang) {
  switch (image::C(3193)) {
    case 0: set_rows(w, tandor_items, lang); break;
    case 1: set_rows(w, tandix_items, lang); break;
    default: set_rows(w, separate_items, lang); break;
  }
}

void set_item_lists(forms::TForm& w, int lang) {
  for (const auto& r : item_lists) {
    auto& cmb = control<forms::TComboBox>(w, r.name);
    const auto& items = r.items[lang];
    const bool refill =
        r.how == list_how::refilled || (r.how == list_how::refilled_french_replaced && lang != 2);
    if (refill) {
      cmb.clear();
      for (const char* t : items) cmb.add_item(t);
    } else {
      for (std::size_t i = 0; i < items.size(); ++i)
        cmb.set_item(r.first + static_cast<int>(i), items[i]);
    }
  }

  const std::int32_t type = image::sensor_type();
  auto& alarm = control<forms::TComboBox>(w, "cmb_al1typ");
  alarm.clear();
  alarm.add_item(alarm_none[lang]);
  alarm.add_item("MIN");
  alarm.add_item("MAX");
  if (type == 5 || type == 6 || type == 8) alarm.add_item("No Flow");
  if (type == 8 && image::fw_version() >= 630) {
    alarm.add_item("Flow");
    alarm.add_item("Temp.MIN");
    alarm.add_item("Temp.MAX");
  }
}

}  // namespace

std::vector<lang_main::item_list> lang_main::designed_item_lists() {
  std::vector<item_list> lists = own_designed_lists();
  for (const auto& r : item_lists) {
    auto own = std::find_if(lists.begin(), lists.end(),
                            [&](const item_list& l) { return std::string_view(l.name) == r.name; });
    if (own == lists.end())
      own = lists.insert(lists.end(), {r.name, {}});
    else if (own->items.size() != static_cast<std::size_t>(r.first))
      continue;
    own->items.insert(own->items.end(), r.items[0].begin(), r.items[0].end());
  }
  return lists;
}

void set_lang_rop_comp(forms::TForm& w, std::int32_t language) {
  // Checked here as well because this function can be called without set_lang_main, and set_rows
  // would index the texts with any value.
  if (!lang_main::known_language(language)) return;
  // The prefix ends in a point without a blank. The group text brings its own blank, while "1.
  // Conveyor" joins on to give "2.5.1. Conveyor".
  set_rows(w, roping_items, language, tab_shown(w, "TabSheet6") ? "2.5." : "2.7.");
}

void set_lang_main(forms::TForm& w, std::int32_t language) {
  sensor_suffix = sensor_suffix_for(image::sensor_type());
  auto& status = control<forms::TStatusBar>(w, "stb_stat");
  if (lang_main::known_language(language)) {
    const int lang = language;
    // The digital-input page's tab decides whether the system and service pages are 8 and 9 or
    // 7 and 8.
    const bool din_shown = tab_shown(w, "tab_din");
    const std::string system_prefix = din_shown ? "8." : "7.";
    const std::string service_prefix = din_shown ? "9." : "8.";

    fill_msg_table(lang);
    const std::string title = app_title[lang] + sensor_suffix;
    forms::Application().set_title(title);
    w.set_caption(title);

    set_rows(w, lang_main::plain_captions(), lang);
    set_calibration_tables(w, lang);
    set_measuring_range(w, lang);
    set_analog_outputs(w, lang);
    set_system_page(w, lang, system_prefix);
    set_rows(w, autocalib_items, lang, service_prefix);
    set_brontf_calibration(w, lang);
    set_lang_rop_comp(w, lang);
    set_item_lists(w, lang);
    control<forms::TEdit>(w, "txt_dens_conv").set_text(dens_conv_text[lang]);
    status.set_panel_text(2, language_panel[lang]);
  }
  status.set_panel_text(1, firmware_text());
}

}  // namespace vkd_messages
