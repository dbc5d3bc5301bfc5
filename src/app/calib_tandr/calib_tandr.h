#pragma once
// The dialog of one point of the multi-point flow calibration: twice a second the raw values,
// averages, qualities and sample counts of the channels D, Q and V; "Speichern" copies the
// averages, average qualities and counts into the point's calibration registers.

#include <cstdint>

#include "core/serial_if/link.h"
#include "platform/forms/forms.h"

namespace calib_tandr {

// Created hidden at start-up; shown modally by the command that opens it.
class TCalib_Tandr : public forms::TForm {
 public:
  TCalib_Tandr();

  forms::TLabel *Label1, *Label2, *Label3;                      // row labels D, Q, V
  forms::TLabel *lbl_qmax, *Label6, *Label4, *Label7, *Label5;  // column headings
  forms::TLabel* Label8;                                        // total samples
  forms::TPanel *pnl_raw_d, *pnl_raw_q, *pnl_raw_v;
  forms::TPanel *pnl_avg_d, *pnl_avg_q, *pnl_avg_v;
  forms::TPanel *pnl_q_d, *pnl_q_q, *pnl_q_v;
  forms::TPanel *pnl_av_q_d, *pnl_av_q_q, *pnl_av_q_v;
  forms::TPanel *pnl_n_d, *pnl_n_q, *pnl_n_v;
  forms::TPanel* pnl_total_smp;
  forms::TButton* cmd_ok;
  forms::TButton* cmd_abort;
  forms::TTimer* Timer1;
  // The program's link to the unit, handed in when the windows are created.
  serial_if::link* link = nullptr;

  // The point being measured, 0..4; set by the opening command.
  std::int32_t point = 0;

  void Timer1Timer(forms::TObject* sender);
  void cmd_okClick(forms::TObject* sender);
  void cmd_abortClick(forms::TObject* sender);
};

extern TCalib_Tandr* Calib_Tandr;

// Re-entry guard of the dialog's poll timer.
extern bool calib_td_busy;

}  // namespace calib_tandr
