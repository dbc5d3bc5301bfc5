/*
 * Holds the captions that vary with nothing but the language and hands them out as one read-only
 * list. set_lang_main passes the list to set_rows, which finds each control by the row's name and
 * writes the text of the chosen column. Item numbers are therefore plain parts of the text here
 * and do not react to hidden controls or to the sensor type. A caption whose number or wording has
 * to follow the layout belongs in the tables of lang_main.cpp, where the number is worked out. The
 * order of the rows has no effect on the result, because no control is listed twice.
 */
#include "core/vkd_messages/lang_main_tables.h"

namespace vkd_messages::lang_main {

namespace {

// French writes the apostrophe as the acute accent; lbl_5_3 alone has the typographic quote.
const caption_row captions[] = {
    // Left panel
    {"lbl_com", "Schnittstelle", "Interface", "Port"},
    {"lbl_devadr", "Geräteadresse", "Device address", "Adresse"},
    {"lbl_baud", "Baudrate", "Baud rate", "Débit en Bauds"},
    {"cmd_read", "Gerät lesen", "Read device", "Lire l´appareil"},
    {"cmd_write", "Gerät programmieren", "Device program", "Programmer l´appareil"},
    {"cmb_ovr_calib", "Kalibrierung überschreiben", "Overwrite calibration",
     "Charger la nouvelle config."},
    {"chk_ovr_baud", "Baudr./Adr. überschreiben", "Overwrite Baud/Addr.", "Charger Adresse/Débit"},
    {"cmd_online", "On-Line Darstellung", "On-Line representation", "Calibration en ligne"},
    {"cmd_save", "Konfiguration speichern", "Save configuration", "Sauvegarder la configuration"},
    {"cmd_Load", "Konfiguration laden", "Load configuration", "Charger la configuration"},
    {"cmd_print", "Konfiguration Drucken", "Print configuration", "Imprimer la configuration"},
    {"grp_dlog", "Datenloggereinstellungen", "Data-logger settings", "Enregistrement de données "},
    {"lbl_dlg_srate", "Speicherrate", "Sample rate", "Fréquence d´échantillonage"},
    {"lbl_dlog_file", "Dateiname", "File name", "Nom du ficher"},

    // Tabs of the page control, without accelerator marks
    {"TabSheet1", "Messbereich", "Measurement", "Mesure"},
    {"tab_calib_sep", "Kalibrierung", "Calibration", "Calibration"},
    {"tab_calib_Brontf", "Kalibrierung", "Calibration", "Calibration"},
    {"TabSheet2", "Alarm", "Alarm", "Alarme"},
    {"TabSheet3", "Ausgang", "Analog output", "Sortie analogique"},
    {"tab_imp_out", "Impulsausgang", "Pulse output", "Sortie imp."},
    {"tab_current_in", "Stromeingang", "Current input", "Entrée courant"},
    {"tab_din", "Digitaleingänge", "Digital input", "Entrée Digitale"},
    {"TabSheet12", "System", "System", "Système"},

    // 1 Measuring range
    {"lbl_1_1", "1.1 Name", "1.1 Tag No.", "1.1 Désignation"},
    {"lbl_1_2", "1.2 Einheit", "1.2 Unit", "1.2 Unité"},

    // 2 Calibration of the standard sensor types
    {"m3_lbl_4_1", "2.1 Kalibrierungsfaktor", "2.1 Calibration factor",
     "2.1 Facteur de calibration"},
    {"m3_lbl_4_2", "2.2 Kalibrierungsfilter [s]", "2.2 Calibration filter [s]", "2.2 Filtre [s]"},
    {"m3_lbl_4_3", "2.3 Anzahl der Kalibrierungspunkte", "2.3 Calibration points",
     "2.3 Nombre de points"},
    {"TabSheet8", "2.4. Kalibrierung - Sensor 1", "2.4. Calibration - sensor 1",
     "2.4. Calibration - capteur 1"},
    {"TabSheet9", "2.5. Kalibrierung - Sensor 2", "2.5. Calibration - sensor 2",
     "2.5. Calibration - capteur 2"},
    {"TabSheet10", "2.6. Kalibrierung - Sensor 3", "2.6. Calibration - sensor 3",
     "2.6. Calibration - capteur 3"},
    {"TabSheet6", "2.4 Kalibrierung", "2.4 Calibration", "2.4 Calibration"},
    {"lbl_4_4_2", "2.4.1 Kalibrierungsfaktor", "2.4.1 Calibration factor",
     "2.4.1 Facteur de calibration"},
    {"lbl_4_5_2", "2.5.1 Kalibrierungsfaktor", "2.5.1 Calibration factor",
     "2.5.1 Facteur de calibration"},
    {"lbl_4_6_2", "2.6.1 Kalibrierungsfaktor", "2.6.1 Calibration factor",
     "2.6.1 Facteur de calibration"},

    // 2 Calibration of sensor types 5 and 6
    {"lbl_bront_conv", "2.1 Förderart", "2.1 Conveyor type", "2.1 Type de transport"},
    {"lbl_bront_pts", "2.2. Anzahl der Kalibrierungspunkte", "2.2. Calibration points",
     "2.2. Nombre de point"},
    {"lbl_td_messw", "Messwert", "Flow value", "Valeur moyenne"},
    {"lbl_td_raw_d", "Rohwert D", "Raw value D", "Valeur brute D"},
    {"lbl_td_raw_q", "Rohwert Q", "Raw value Q", "Valeur brute Q"},
    {"tab_expert", "einzeln", "separate", "separate"},
    {"tab_exp_dens", "Kalibrierung Dichte", "Calibration density", "Calibration densité"},
    {"tab_exp_speed", "Kalibrierung Geschwindigkeit", "Calibration velocity",
     "Calibration vitesse"},

    // 3 Alarm
    {"lbl_2_1_1", "3.1 Alarmtyp", "3.1 Alarm type", "3.1 Type d´alarme"},
    {"lbl_2_1_2", "3.2 Alarmwert", "3.2 Alarm value", "3.2 Valeur du seuil"},
    {"lbl_2_1_3", "3.3 Verzögerung", "3.3 Delay", "3.3 Temporisation"},
    {"lbl_2_1_4", "3.4 Alarmhysterese", "3.4 Hysteresis", "3.4 Hystérésis"},
    {"lbl_2_1_5", "3.5 Arbeitsmodus", "3.5 Operation mode", "3.5 Mode de travail"},
    {"lbl_2_1_6", "3.6 Sensoralarm", "3.6 Sensor Alarm", "3.6 Alarme capteur"},
    {"lbl_2_1_7", "3.7 Messwert", "3.7 Measurement", "3.7 Measurement"},

    // 4 Analog outputs
    {"lbl_3_1", "4.1 MIN-Begrenzung", "4.1 Lower limit", "4.1 Limite Min. de sortie"},
    {"lbl_3_2", "4.2 MAX-Begrenzung", "4.2 Upper limit", "4.2 Limite Max. de sortie"},
    {"lbl_3_3", "4.3 Alarmwert", "4.3 Alarm value", "4.3 Valeur Alarme"},
    {"lbl_aout_al_mode", "4.4 Alarmmodus", "4.4 Alarm mode", "4.4 Mode d´alarme"},
    {"cmd_calib_4ma_1", "Kalibrieren 4mA", "Calibrate 4mA", "Calibration 4mA"},
    {"cmd_calib_4ma_2", "Kalibrieren 4mA", "Calibrate 4mA", "Calibration 4mA"},
    {"cmd_calib_4ma_3", "Kalibrieren 4mA", "Calibrate 4mA", "Calibration 4mA"},
    {"cmd_calib_20ma_1", "Kalibrieren 20mA", "Calibrate 20mA", "Calibration 20mA"},
    {"cmd_calib_20ma_2", "Kalibrieren 20mA", "Calibrate 20mA", "Calibration 20mA"},
    {"cmd_calib_20ma_3", "Kalibrieren 20mA", "Calibrate 20mA", "Calibration 20mA"},

    // 5 Pulse output
    {"lbl_5_1", "5.1 Funktion", "5.1 Function", "5.1 Fonction"},
    {"lbl_5_2", "5.2 Pulseperiode", "5.2 Pulse period", "5.2 Durée entre impulsion"},
    {"lbl_5_3", "5.3 Pulsedauer", "5.3 Pulse length", "5.3 Durée  de l’impulsion"},
    {"lbl_5_4", "5.4 Impulse/Einheit", "5.4 Pulses/Unit", "5.4 Impulsions / débit max"},

    // 6 Current input
    {"lbl_cin_1", "6.1. Kalibrierung 4mA", "6.1. Input Calib. 4mA", "6.1. Calib. entrée 4mA"},
    {"lbl_cin_2", "6.2. Kalibrierung 20mA", "6.2. Input Calib. 20mA", "6.2. Calib. entrée 20mA"},
    {"lbl_cin_correct", "6.3 Kennlinienkorrektur", "6.3 Correction", "6.3 Correction"},
    {"grp_cin_cortab", "Korrekturtabelle", "Correction table", "Tableau de correction"},
    {"lbl_cin_input", "Eingang", "Input", "Entrée"},
    {"lbl_cin_factor", "Faktor", "Factor", "Facteur"},

    // 7 Digital inputs: number 7 even when the system page is item 7 (this page is then hidden)
    {"grp_6_1", "7.1 Digitaleingang 1", "7.1 Digital input 1", "7.1 Entrée Digitale 1"},
    {"grp_6_2", "7.2 Digitaleingang 2", "7.2 Digital input 2", "7.2 Entrée Digitale 2"},
    {"lbl_6_1_1", "7.1.1 Funktion", "7.1.1 Function", "7.1.1 Fonction"},
    {"lbl_6_1_2", "7.1.2 Wirkrichtung", "7.1.2 Normaly open/closed", "7.1.2 Effet"},
    {"lbl_6_1_3", "7.1.3 Filter", "7.1.3 Filter", "7.1.3 Filtre"},
    {"lbl_6_2_1", "7.2.1 Funktion", "7.2.1 Function", "7.2.1 Fonction"},
    {"lbl_6_2_2", "7.2.2 Wirkrichtung", "7.2.2 Normaly open/closed", "7.2.2 Effet"},
    {"lbl_6_2_3", "7.2.3 Filter", "7.2.3 Filter", "7.2.3 Filtre"},

    // Service
    {"tab_sens_stat_std", "Sensor Status", "Sensor Status", "Statut du capteur"},
    {"tab_sens_stat_brontf", "Sensor Status", "Sensor Status", "Statut du capteur"},
    {"grp_sens_1", "Sensor 1", "Sensor 1", "Capteur 1"},
    {"grp_sens_2", "Sensor 2", "Sensor 2", "Capteur 2"},
    {"grp_sens_3", "Sensor 3", "Sensor 3", "Capteur 3"},
    {"chk_s1_act", "Sensor OK", "Sensor OK", "Capteur OK"},
    {"chk_s2_act", "Sensor OK", "Sensor OK", "Capteur OK"},
    {"chk_s3_act", "Sensor OK", "Sensor OK", "Capteur OK"},
    {"chk_brontf_act", "Sensor OK", "Sensor OK", "Capteur OK"},
    {"grp_bront_sens", "Sensor 1", "Sensor 1", "Capteur 1"},
    {"lbl_fw_type", "FW-Typ", "FW-Type", "FW-Type"},
    {"lbl_sens_temp", "Temperatur", "Temperature", "Temperature"},
    {"lbl_srvc_bront_syst", "System", "System", "Système"},
    {"lbl_srvc_bront_stat_d", "Status D", "Status D", "Statut D"},
    {"lbl_srvc_bront_stat_q", "Status Q", "Status Q", "Statut Q"},
    {"lbl_srvc_bront_stat_v", "Status V", "Status V", "Statut V"},
    {"cmd_srv_refresh", "Aktualisieren", "Refresh", "Rafraîchir"},
    {"cmd_srv_refresh_1", "Aktualisieren", "Refresh", "Rafraîchir"},
    {"cmd_exec", "Starten", "Execute", "Executer"},
};

}  // namespace

// The array has static storage, so the span stays valid for the whole run, and its length is taken
// from the array, so an added row is picked up without further changes. Each name must exist in
// the main window: a wrong one makes set_rows throw, and the rows after it and all later steps of
// set_lang_main are then left out. Each row needs all three texts, since a missing one would be a
// null pointer that the string concatenation in set_rows must not receive. These captions are
// written before the computed ones, so a control listed in both places would end with the computed
// text.
std::span<const caption_row> plain_captions() { return captions; }

}  // namespace vkd_messages::lang_main
