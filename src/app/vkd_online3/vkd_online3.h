#pragma once
// The live window of every sensor type but 5 and 6: measured value and total, auto-calibration,
// averaged raw value, and one column per sensor with raw, filtered raw, temperature, noise and
// state.

#include <string>

#include "app/live/live_window.h"
#include "platform/forms/forms.h"

namespace vkd_online3 {

// Created hidden at start-up; shown modally by the command that opens it.
class TVKD_Online3 : public live::live_window {
 public:
  TVKD_Online3();

  forms::TLabel* Label4;
  forms::TLabel* lbl_raw_avg;
  forms::TPanel* pnl_raw_avg;
  forms::TGroupBox* grp_ac;
  forms::TPanel* pnl_ac_stat;
  forms::TLabel* lbl_ac1;
  forms::TPanel* pnl_ac;
  forms::TLabel* lbl_ac_unit;
  forms::TLabel* lbl_sens_1;
  forms::TLabel* lbl_sens_2;
  forms::TLabel* lbl_sens_3;
  forms::TLabel* Label1;
  forms::TPanel* pnl_raw_1;
  forms::TPanel* pnl_raw_2;
  forms::TPanel* pnl_raw_3;
  forms::TLabel* Label5;
  forms::TPanel* pnl_raw_filt_1;
  forms::TPanel* pnl_raw_filt_2;
  forms::TPanel* pnl_raw_filt_3;
  forms::TLabel* Label3;
  forms::TLabel* Label2;
  forms::TPanel* pnl_temp_1;
  forms::TPanel* pnl_temp_2;
  forms::TPanel* pnl_temp_3;
  forms::TLabel* lbl_noise;
  forms::TPanel* pnl_noise_1;
  forms::TPanel* pnl_noise_2;
  forms::TPanel* pnl_noise_3;
  forms::TLabel* lbl_err_1;
  forms::TLabel* lbl_err_2;
  forms::TLabel* lbl_err_3;
  forms::TLabel* lbl_temp_1;
  forms::TLabel* lbl_temp_2;
  forms::TLabel* lbl_temp_3;
  forms::TLabel* lbl_proc_1;
  forms::TLabel* lbl_proc_2;
  forms::TLabel* lbl_proc_3;
  forms::TLabel* lbl_espec_1;
  forms::TLabel* lbl_espec_2;
  forms::TLabel* lbl_espec_3;

  // ---- handlers ----
  void Timer1Timer(forms::TObject* sender) override;

  // ---- the poll and what it shows and logs ----
  bool read_live_data();
  void show_live_data();
  // State and code labels of sensor n+1 (n 0..2).
  void show_sensor_state(int n);
  // The fields of a data row after the time, by sensor type.
  std::string log_data_fields();
  std::string log_error_field();
  std::string log_fields_rc();
  std::string ratio_text();
  std::string log_fields_ras();
  std::string log_fields_noise();
};

extern TVKD_Online3* VKD_Online3;

// Set while a tick of TVKD_Online3 runs.
extern bool vkd_live_busy;

}  // namespace vkd_online3
