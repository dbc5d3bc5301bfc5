#include "core/vkd_messages/messages.h"

#include <gtest/gtest.h>

#include "core/image/shared.h"

namespace vkd_messages {
namespace {

class Messages : public ::testing::Test {
 protected:
  void SetUp() override {
    image::reset_shared_data();
    msg_table = msg_table_t{};
    sensor_suffix.clear();
  }
  void TearDown() override { image::reset_shared_data(); }
};

// Every slot, to check that a refill leaves none empty.
constexpr std::string msg_table_t::*kSlots[] = {
    &msg_table_t::msg_timeout,          &msg_table_t::msg_crc_error,
    &msg_table_t::msg_no_connection,    &msg_table_t::msg_incompatible,
    &msg_table_t::msg_fw_unsupported,   &msg_table_t::msg_params_read,
    &msg_table_t::msg_params_written,   &msg_table_t::msg_range_prefix,
    &msg_table_t::msg_range_and,        &msg_table_t::msg_range_end,
    &msg_table_t::msg_bad_cfg_file,     &msg_table_t::msg_save_failed,
    &msg_table_t::msg_online_failed,    &msg_table_t::msg_overwrite_params,
    &msg_table_t::msg_sensor_mismatch,  &msg_table_t::msg_request_sent,
    &msg_table_t::msg_fw_version,       &msg_table_t::msg_cfg_file_desc,
    &msg_table_t::msg_cfg_save_title,   &msg_table_t::msg_cfg_filter,
    &msg_table_t::msg_cfg_load_title,   &msg_table_t::msg_log_file_desc,
    &msg_table_t::msg_cfg_print_title,  &msg_table_t::msg_cfg_print_header,
    &msg_table_t::msg_if_connected,     &msg_table_t::msg_if_disconnected,
    &msg_table_t::hdr_log_rc,           &msg_table_t::hdr_log_vm,
    &msg_table_t::hdr_log_s1s2,         &msg_table_t::hdr_log_current,
    &msg_table_t::hdr_log_ras,          &msg_table_t::hdr_log_ras_total,
    &msg_table_t::hdr_log_noise,        &msg_table_t::msg_sensor_error,
    &msg_table_t::msg_invalid_entry,    &msg_table_t::msg_sensor_adjust,
    &msg_table_t::msg_export_is_config,
};

// The slots are reached through a list of member pointers kept by hand, so a new field of the
// table is covered only once it is added to kSlots.
TEST_F(Messages, EveryLanguageFillsEverySlot) {
  for (int language : {0, 1, 2}) {
    // Without clearing, a slot that one language forgets would still hold the text of the language
    // before and the check would pass.
    msg_table = msg_table_t{};
    fill_msg_table(language);
    // The parentheses are needed: a plain dot binds tighter than .*, so without them empty() would
    // be applied to the pointer.
    for (auto slot : kSlots) EXPECT_FALSE((msg_table.*slot).empty()) << language;
  }
}

TEST_F(Messages, TextsOfTheThreeLanguages) {
  struct Case {
    std::string msg_table_t::*slot;
    const char* de;
    const char* en;
    const char* fr;
  } cases[] = {
      {&msg_table_t::msg_timeout,
       "Verbindung zum Gerät kann nicht aufgebaut werden (Time-Out). Funktion abgebrochen.",
       "Connection failure (Time-Out). Function aborted.",
       "Pas de communication avec l´appareil (dépassement de temps). Annulation de la fonction."},
      {&msg_table_t::msg_fw_unsupported,
       "Geräteversion nicht unterstüzt. Diese Software ist geeignet für die Geräte ab Verison 6.10",
       "Device firmware not supported. This Software supports firmware version 6.10 up",
       "Device firmware not supported. This Software supports firmware version 6.10 up"},
      {&msg_table_t::msg_range_prefix,
       "Der von Ihnen angegebene Wert ist für diesen Parameter nicht zulläsig. Geben Sie Bitte "
       "einen Wert zwischen ",
       "Entered value is not allowed for this parameter. Please enter a value between ",
       "La valeur indiquée n´est pas autorisée pour ce paramètre.  Veuillez SVP donner une valeur "
       "entre "},
      {&msg_table_t::msg_range_and, " und ", " and ", " et "},
      {&msg_table_t::msg_range_end, ".", ".", "."},
      {&msg_table_t::msg_save_failed, "save failed ...", "save failed ...", "save failed ..."},
      {&msg_table_t::msg_export_is_config,
       "Die Konfiguration wurde gespeichert. Die CSV-Liste wurde nicht geschrieben, weil sie die "
       "Konfigurationsdatei überschrieben hätte.",
       "The configuration has been saved. The CSV list was not written, as it would have "
       "overwritten the configuration file.",
       "La configuration a été sauvegardée. La liste CSV n´a pas été écrite, car elle aurait "
       "écrasé le fichier de configuration."},
      {&msg_table_t::msg_params_read, "Parameter eingelesen.", "Configuration loaded.",
       "Lecture des paramètres."},
      {&msg_table_t::msg_bad_cfg_file,
       "Die ausgewählte Datei ist beschädigt oder ist keine Vantrel ZK Konfigurationsdatei",
       "Selected file is damaged or is not any Vantrel ZK configuration file.",
       "Le fichier est défectueux ou n´est pas un fichier de configuration de Granix"},
      {&msg_table_t::msg_request_sent, "Anforderung gesendet!", "Request send!", "Request send!"},
      {&msg_table_t::msg_cfg_filter, "Olvani Vantrel ZK-Konfigurationsdatei (*.cfq)|*.cfq",
       "Olvani Vantrel ZK configuration file (*.cfq)|*.cfq",
       "Fichier de configuration Olvani Vantrel ZK (*.cfq)|*.cfq"},
      {&msg_table_t::msg_log_file_desc, "Olvani Vantrel ZK Flow-Logdatei",
       "Olvani Vantrel ZK log file", "Olvani Vantrel ZK Log file"},
      {&msg_table_t::msg_fw_version,
       "Gerätesoftwareversion: ", "Device software version: ", "Version logiciel: "},
      {&msg_table_t::msg_if_disconnected, "Schnittstellenstatus: Keine Verbindung!",
       "Interface status: No Connection!", "Interface status: No Connection!"},
      {&msg_table_t::msg_invalid_entry, "Eingabe ungültig", "Invalid Entry", "Invalid Entry"},
      {&msg_table_t::msg_sensor_error, "Sensorfehler", "Sensor Error", "Erreur capteur"},
      {&msg_table_t::msg_sensor_adjust, "Sensor einmessen?", "Sensor adjust?", "Sensor adjust?"},
      {&msg_table_t::hdr_log_s1s2,
       "Datum;Uhrzeit;Messwert;Fehler;S1:S2;S1_RC;S1_RU;S1_CV;S1_Q;S1_E_S_Amp;S2_RC;S2_RU;S2_CV;"
       "S2_Q;S2_E_S_Amp;S3_RC;S3_RU;S3_CV;S3_Q;S3_E_S_Amp",
       "Date;Time;Measured value;Error;S1:S2;S1_RC;S1_RU;S1_CV;S1_Q;S1_E_S_Amp;S2_RC;S2_RU;S2_CV;"
       "S2_Q;S2_E_S_Amp;S3_RC;S3_RU;S3_CV;S3_Q;S3_E_S_Amp",
       "Date;Time;Measured value;Error;S1:S2;S1_RC;S1_RU;S1_CV;S1_Q;S1_E_S_Amp;S2_RC;S2_RU;S2_CV;"
       "S2_Q;S2_E_S_Amp;S3_RC;S3_RU;S3_CV;S3_Q;S3_E_S_Amp"},
      {&msg_table_t::hdr_log_noise,
       "Datum;Uhrzeit;Messwert;Temperatur;S1_Raw;S1_Noise;S2_Raw;S2_Noise;S3_Raw;S3_Noise",
       "Date;Time;Measured value;Temperature;S1_Raw;S1_Noise;S2_Raw;S2_Noise;S3_Raw;S3_Noise",
       "Date;Time;Measured value;Température;S1_Raw;S1_Noise;S2_Raw;S2_Noise;S3_Raw;S3_Noise"},
      {&msg_table_t::hdr_log_current,
       "Datum;Uhrzeit;Messwert;Total;Fehler;S1_Q;S1_QQ;S1_D;S1_QD;S1_VM;S1_VC;S1_QV;S1_TR;"
       "S1_EQ_ED_N;S1_EV_S;S1_A_B_Amp;I_In[mA];I_In_Factor",
       "Date;Time;Measured value;Total;Error;S1_Q;S1_QQ;S1_D;S1_QD;S1_VM;S1_VC;S1_QV;S1_TR;"
       "S1_EQ_ED_N;S1_EV_S;S1_A_B_Amp;I_In[mA];I_In_Factor",
       "Date;Time;Measured value;Total;Error;S1_Q;S1_QQ;S1_D;S1_QD;S1_VM;S1_VC;S1_QV;S1_TR;"
       "S1_EQ_ED_N;S1_EV_S;S1_A_B_Amp;I_In[mA];I_In_Factor"},
      {&msg_table_t::hdr_log_vm, "Datum;Uhrzeit;Messwert;Fehler;S1_VM;S1_VC;S1_Q;S1_E_S;S1_A_B_Amp",
       "Date;Time;Measured value;Error;S1_VM;S1_VC;S1_Q;S1_E_S;S1_A_B_Amp",
       "Date;Time;Measured value;Error;S1_VM;S1_VC;S1_Q;S1_E_S;S1_A_B_Amp"},
      {&msg_table_t::hdr_log_ras_total,
       "Datum;Uhrzeit;Messwert;Total;Fehler;S1_R;S1_A;S1_S;S2_R;S2_A;S2_S;S3_R;S3_A;S3_S",
       "Date;Time;Measured value;Total;Error;S1_R;S1_A;S1_S;S2_R;S2_A;S2_S;S3_R;S3_A;S3_S",
       "Date;Time;Measured value;Total;Error;S1_R;S1_A;S1_S;S2_R;S2_A;S2_S;S3_R;S3_A;S3_S"},
  };
  for (int language : {0, 1, 2}) {
    fill_msg_table(language);
    for (const auto& c : cases) {
      const char* want = language == 0 ? c.de : language == 1 ? c.en : c.fr;
      EXPECT_EQ(msg_table.*c.slot, want) << "language " << language;
    }
  }
}

// The suffix supplies its own separator: most start with a blank, but those of types 7, 8 and 10
// start directly with the dash. Numbers outside the list, such as 11, -1 or 65535, get the suffix
// of type 0. The function depends only on its argument, so no sensor type has to be set.
TEST_F(Messages, SensorSuffixes) {
  struct Case {
    std::int32_t type;
    const char* suffix;
  } cases[] = {{0, " - Sensor Granix"},   {1, " - Sensor Minaro"},    {2, " - Sensor Tevrin"},
               {3, " - Sensor Velkor"},   {4, " - Sensor Rizmo"},     {5, " - Sensor Brontil"},
               {6, " - Sensor Dolvar"},   {7, "- Sensor Pavrel"},     {8, "- Sensor Quorin3"},
               {9, " - Sensor QourinWR"}, {10, "- Sensor Quorin2"},   {11, " - Sensor Granix"},
               {-1, " - Sensor Granix"},  {65535, " - Sensor Granix"}};
  for (const auto& c : cases) EXPECT_EQ(sensor_suffix_for(c.type), c.suffix) << c.type;
}

TEST_F(Messages, PrintTitleAndHeadingCarryTheSuffixOfTheCurrentSensorType) {
  image::sensor_type() = 7;
  fill_msg_table(0);
  EXPECT_EQ(sensor_suffix, "- Sensor Pavrel");
  EXPECT_EQ(msg_table.msg_cfg_print_title, "Olvani Vantrel ZK Konfiguration- Sensor Pavrel");
  image::sensor_type() = 0;
  fill_msg_table(0);
  EXPECT_EQ(msg_table.msg_cfg_print_title, "Olvani Vantrel ZK Konfiguration - Sensor Granix");
  EXPECT_EQ(msg_table.msg_cfg_print_header,
            "Olvani Vantrel ZK Konfiguration - Sensor Granix" + std::string(26, ' '));
  fill_msg_table(1);
  EXPECT_EQ(msg_table.msg_cfg_print_title,
            "Olvani Vantrel ZK configuration protocol - Sensor Granix");
  EXPECT_EQ(msg_table.msg_cfg_print_header,
            "Olvani Vantrel ZK configuration protokol - Sensor Granix" + std::string(17, ' '));
  image::sensor_type() = 11;
  fill_msg_table(2);
  EXPECT_EQ(msg_table.msg_cfg_print_header,
            "Olvani Vantrel ZK détails de la configuration - Sensor Granix" + std::string(19, ' '));
}

TEST_F(Messages, ALanguageOutsideTheListLeavesTheSlots) {
  fill_msg_table(0);
  const msg_table_t german = msg_table;
  image::sensor_type() = 3;
  fill_msg_table(3);
  EXPECT_EQ(msg_table, german);
  EXPECT_EQ(sensor_suffix, " - Sensor Velkor");
  fill_msg_table(-1);
  EXPECT_EQ(msg_table, german);
  fill_msg_table(1);
  fill_msg_table(7);
  EXPECT_EQ(msg_table.msg_timeout, "Connection failure (Time-Out). Function aborted.");
}

}  // namespace
}  // namespace vkd_messages
