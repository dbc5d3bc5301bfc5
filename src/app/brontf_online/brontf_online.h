#pragma once
// The live window of sensor types 5 and 6, whose one sensor measures density, flow rate and
// velocity: value and total, raw value and quality of each measurement, calibrated density and
// velocity, temperature, noise, relative density, error codes and the constants kx, ke, kd.

#include <string>
#include <utility>
#include <vector>

#include "app/live/live_window.h"
#include "platform/forms/forms.h"

namespace brontf_online {

// Created hidden at start-up; shown modally by the command that opens it.
class TBrontf_Online : public live::live_window {
 public:
  TBrontf_Online();

  forms::TLabel* label4;
  forms::TLabel* lbl_kx;
  forms::TLabel* lbl_kd;
  forms::TLabel* lbl_ke;
  forms::TLabel* lbl_err_1;
  forms::TLabel* lbl_err_p;
  forms::TLabel* lbl_err_s;
  forms::TLabel* lbl_err_d;
  forms::TLabel* lbl_err_v;
  forms::TLabel* lbl_err_q;
  forms::TLabel* lbl_err_r;
  forms::TLabel* lbl_err_x;
  forms::TLabel* Label1;
  forms::TLabel* lbl_quality;
  forms::TLabel* lbl_calib;
  forms::TLabel* lbl_dens;
  forms::TPanel* pnl_raw_1;
  forms::TPanel* pnl_rel_d;
  forms::TLabel* Label12;
  forms::TPanel* pnl_q_1;
  forms::TLabel* Label7;
  forms::TPanel* pnl_calib_1;
  forms::TLabel* lbl_volume;
  forms::TPanel* pnl_raw_2;
  forms::TPanel* pnl_q_2;
  forms::TLabel* Label10;
  forms::TLabel* lbl_speed;
  forms::TPanel* pnl_raw_3;
  forms::TPanel* pnl_q_3;
  forms::TLabel* Label11;
  forms::TPanel* pnl_calib_3;
  forms::TLabel* label3;
  forms::TPanel* pnl_temp;
  forms::TLabel* Label9;
  forms::TLabel* lbl_noise;
  forms::TPanel* pnl_noise;

  // ---- handlers ----
  void Timer1Timer(forms::TObject* sender) override;

  // The single-point method has no flow-rate row but a calibrated column.
  void show_method(bool single);

  // ---- what a poll shows and logs ----
  void show_live_data();
  void show_error_codes();
  void show_constants();
  // The fields of a data row after the time.
  std::string log_data_fields();
  std::string log_error_field();
};

extern TBrontf_Online* Brontf_Online;

// Set while a tick of TBrontf_Online runs.
extern bool brontf_live_busy;

}  // namespace brontf_online
