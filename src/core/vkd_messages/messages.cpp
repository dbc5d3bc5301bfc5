#include "core/vkd_messages/messages.h"

#include "core/image/encodings.h"
#include "core/image/shared.h"
#include "core/vkd_messages/log_columns.h"

namespace vkd_messages {

// The slots are empty strings until the first fill. Later fills assign into the same object, so
// code that reads a slot afresh gets the new language without further work.
msg_table_t msg_table;
std::string sensor_suffix;

// The cast turns a negative type into a large unsigned number, -1 into 4294967295, which matches
// no case and lands in the default together with 0 and 11.
std::string sensor_suffix_for(std::int32_t sensor_type) {
  switch (static_cast<std::uint32_t>(sensor_type)) {
    case 1: return " - Sensor Minaro";
    case 2: return " - Sensor Tevrin";
    case 3: return " - Sensor Velkor";
    case 4: return " - Sensor Rizmo";
    case 5: return " - Sensor Brontil";
    case 6: return " - Sensor Dolvar";
    case 7: return "- Sensor Pavrel";
    case 8: return "- Sensor Quorin3";
    case 9: return " - Sensor QourinWR";
    case 10: return "- Sensor Quorin2";
    default: return " - Sensor Granix";
  }
}

namespace {

void fill_german(msg_table_t& m) {
  m.msg_timeout =
      "Verbindung zum Gerät kann nicht aufgebaut werden (Time-Out). Funktion abgebrochen.";
  m.msg_crc_error = "Verbindung zum Gerät kann nicht aufgebaut werden (CRC). Funktion abgebrochen.";
  m.msg_no_connection = "Verbindung zum Gerät kann nicht aufgebaut werden. Funktion abgebrochen.";
  m.msg_incompatible = "Angeschlossene Auswerteeinheit ist nicht kompatibel. Funktion abgebrochen.";
  m.msg_fw_unsupported =
      "Geräteversion nicht unterstüzt. Diese Software ist geeignet für die Geräte ab Verison 6.10";
  m.msg_params_read = "Parameter eingelesen.";
  m.msg_params_written = "Parameter wurden übertragen.";
  m.msg_range_prefix =
      "Der von Ihnen angegebene Wert ist für diesen Parameter nicht zulläsig. Geben Sie Bitte "
      "einen Wert zwischen ";
  m.msg_range_and = " und ";
  m.msg_range_end = ".";
  m.msg_bad_cfg_file =
      "Die ausgewählte Datei ist beschädigt oder ist keine Vantrel ZK Konfigurationsdatei";
  m.msg_save_failed = "save failed ...";
  m.msg_export_is_config =
      "Die Konfiguration wurde gespeichert. Die CSV-Liste wurde nicht geschrieben, weil sie die "
      "Konfigurationsdatei überschrieben hätte.";
  m.msg_online_failed =
      "Verbindung zum Gerät kann nicht aufgebaut werden. On-Line darstellung nicht möglich.";
  m.msg_overwrite_params = "Bestehende Parameter werden überschrieben. Trotzdem fortfahren ?";
  m.msg_sensor_mismatch =
      "Angeschlossene Sensortyp stimmt nicht mit den Einstellungen überein. Trotzdem fortfahren ?";
  m.msg_request_sent = "Anforderung gesendet!";
  m.msg_fw_version = "Gerätesoftwareversion: ";
  m.msg_cfg_file_desc = "Olvani Vantrel ZK-Konfigurationsdatei";
  m.msg_cfg_save_title = "Konfiguration speichern";
  m.msg_cfg_filter = "Olvani Vantrel ZK-Konfigurationsdatei (*.cfq)|*.cfq";
  m.msg_cfg_load_title = "Konfiguration laden";
  m.msg_log_file_desc = "Olvani Vantrel ZK Flow-Logdatei";
  m.msg_path_unfit =
      "Der gewählte Pfad enthält \"|\" oder ein Zeichen, das die Einstellungsdatei nicht "
      "speichern kann. Bitte einen anderen Pfad wählen.";
  m.msg_cfg_print_title = "Olvani Vantrel ZK Konfiguration" + sensor_suffix;
  m.msg_cfg_print_header = "Olvani Vantrel ZK Konfiguration" + sensor_suffix + std::string(26, ' ');
  m.msg_if_connected = "Schnittstellenstatus: Verbunden";
  m.msg_if_disconnected = "Schnittstellenstatus: Keine Verbindung!";
  m.hdr_log_rc = std::string("Datum;Uhrzeit;Messwert;Total;Fehler") + cols_rc;
  m.hdr_log_vm = std::string("Datum;Uhrzeit;Messwert;Fehler") + cols_vm;
  m.hdr_log_s1s2 = std::string("Datum;Uhrzeit;Messwert;Fehler;S1:S2") + cols_rc;
  m.hdr_log_current = std::string("Datum;Uhrzeit;Messwert;Total;Fehler") + cols_current;
  m.hdr_log_ras = std::string("Datum;Uhrzeit;Messwert;Fehler") + cols_ras;
  m.hdr_log_ras_total = std::string("Datum;Uhrzeit;Messwert;Total;Fehler") + cols_ras;
  m.hdr_log_noise = std::string("Datum;Uhrzeit;Messwert;Temperatur") + cols_noise;
  m.msg_sensor_error = "Sensorfehler";
  m.msg_invalid_entry = "Eingabe ungültig";
  m.msg_sensor_adjust = "Sensor einmessen?";
}

void fill_english(msg_table_t& m) {
  m.msg_timeout = "Connection failure (Time-Out). Function aborted.";
  m.msg_crc_error = "Connection failure (CRC Error). Function aborted.";
  m.msg_no_connection = "Connection failure. Function aborted.";
  m.msg_incompatible = "Connected device is not Compatible. Function aborted.";
  m.msg_fw_unsupported =
      "Device firmware not supported. This Software supports firmware version 6.10 up";
  m.msg_params_read = "Configuration loaded.";
  m.msg_params_written = "Configuration saved.";
  m.msg_range_prefix =
      "Entered value is not allowed for this parameter. Please enter a value between ";
  m.msg_range_and = " and ";
  m.msg_range_end = ".";
  m.msg_bad_cfg_file = "Selected file is damaged or is not any Vantrel ZK configuration file.";
  m.msg_save_failed = "save failed ...";
  m.msg_export_is_config =
      "The configuration has been saved. The CSV list was not written, as it would have "
      "overwritten the configuration file.";
  m.msg_online_failed = "Connection failure. On-Line representetion not possible.";
  m.msg_overwrite_params = "Overwrite existing parameters. Are You sure ?";
  m.msg_sensor_mismatch = "Connected Sensor type not corresponds to settings. Process anyway ?";
  m.msg_request_sent = "Request send!";
  m.msg_fw_version = "Device software version: ";
  m.msg_cfg_file_desc = "Olvani Vantrel ZK configuration file";
  m.msg_cfg_save_title = "Save configuration";
  m.msg_cfg_filter = "Olvani Vantrel ZK configuration file (*.cfq)|*.cfq";
  m.msg_cfg_load_title = "Load configuration";
  m.msg_log_file_desc = "Olvani Vantrel ZK log file";
  m.msg_path_unfit =
      "The chosen path contains \"|\" or a character the settings file cannot hold. Please "
      "choose another path.";
  // The title says "protocol", the heading "protokol".
  m.msg_cfg_print_title = "Olvani Vantrel ZK configuration protocol" + sensor_suffix;
  m.msg_cfg_print_header =
      "Olvani Vantrel ZK configuration protokol" + sensor_suffix + std::string(17, ' ');
  m.msg_if_connected = "Interface status: Connected";
  m.msg_if_disconnected = "Interface status: No Connection!";
  m.hdr_log_rc = std::string("Date;Time;Measured value;Total;Error") + cols_rc;
  m.hdr_log_vm = std::string("Date;Time;Measured value;Error") + cols_vm;
  m.hdr_log_s1s2 = std::string("Date;Time;Measured value;Error") + ";S1:S2" + cols_rc;
  m.hdr_log_current = std::string("Date;Time;Measured value;Total;Error") + cols_current;
  m.hdr_log_ras = std::string("Date;Time;Measured value;Error") + cols_ras;
  m.hdr_log_ras_total = std::string("Date;Time;Measured value;Total;Error") + cols_ras;
  m.hdr_log_noise = std::string("Date;Time;Measured value;Temperature") + cols_noise;
  m.msg_sensor_error = "Sensor Error";
  m.msg_invalid_entry = "Invalid Entry";
  m.msg_sensor_adjust = "Sensor adjust?";
}

// Several French slots hold the English texts.
void fill_french(msg_table_t& m) {
  fill_english(m);
  m.msg_timeout =
      "Pas de communication avec l´appareil (dépassement de temps). Annulation de la fonction.";
  m.msg_crc_error = "Pas de communication avec l´appareil (CRC). Annulation de la fonction.";
  m.msg_no_connection = "Pas de communication avec l´appareil. Annulation de la fonction.";
  m.msg_incompatible = "L´appareil connecté n´est pas compatible. Annulation de la fonction.";
  m.msg_params_read = "Lecture des paramètres.";
  m.msg_params_written = "Paramètres transmis.";
  m.msg_range_prefix =
      "La valeur indiquée n´est pas autorisée pour ce paramètre.  Veuillez SVP donner une valeur "
      "entre ";
  m.msg_range_and = " et ";
  m.msg_bad_cfg_file =
      "Le fichier est défectueux ou n´est pas un fichier de configuration de Granix";
  m.msg_export_is_config =
      "La configuration a été sauvegardée. La liste CSV n´a pas été écrite, car elle aurait "
      "écrasé le fichier de configuration.";
  m.msg_online_failed =
      "Pas de communication avec l´appareil. Pas de possibilité d´affichage en ligne.";
  m.msg_overwrite_params = "Les paramètres existants vont être écrasés. Voulez vous continuer ?";
  m.msg_fw_version = "Version logiciel: ";
  m.msg_cfg_file_desc = "Fichier de configuration Olvani Vantrel ZK";
  m.msg_cfg_save_title = "Sauvegarder la configuration";
  m.msg_cfg_filter = "Fichier de configuration Olvani Vantrel ZK (*.cfq)|*.cfq";
  m.msg_cfg_load_title = "Charger la configuration";
  m.msg_log_file_desc = "Olvani Vantrel ZK Log file";
  m.msg_path_unfit =
      "Le chemin choisi contient \"|\" ou un caractère que le fichier de paramètres ne peut pas "
      "enregistrer. Veuillez choisir un autre chemin.";
  m.msg_cfg_print_title = "Olvani Vantrel ZK détails de la configuration" + sensor_suffix;
  m.msg_cfg_print_header =
      "Olvani Vantrel ZK détails de la configuration" + sensor_suffix + std::string(19, ' ');
  m.hdr_log_noise = std::string("Date;Time;Measured value;Température") + cols_noise;
  m.msg_sensor_error = "Erreur capteur";
}

}  // namespace

void fill_msg_table(int language) {
  sensor_suffix = sensor_suffix_for(image::sensor_type());
  switch (language) {
    case 0: fill_german(msg_table); break;
    case 1: fill_english(msg_table); break;
    case 2: fill_french(msg_table); break;
    default: break;
  }
}

std::string firmware_text() {
  if (image::fw_version() < 1) return "";
  return msg_table.msg_fw_version + image::format_scaled_dot(image::fw_version(), 2);
}

}  // namespace vkd_messages
