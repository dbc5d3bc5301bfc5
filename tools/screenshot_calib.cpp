// Shows the three calibration dialogs offscreen with values as a run shows them and writes a
// picture of each, for looking over their layout.
//   QT_QPA_PLATFORM=offscreen ./screenshot_calib [folder]   (default docs/screenshots)
// Writes calib-out.png, calib-full.png (with the sensor error shown), calib-full-fr.png (before the
// first poll) and calib-tandr.png.

#include <cstdio>
#include <string>

#include "app/calib_full/calib_full.h"
#include "app/calib_out/calib_out.h"
#include "app/calib_tandr/calib_tandr.h"
#include "core/vkd_messages/lang_calib.h"
#include "platform/forms/forms.h"
#include "tools/shots.h"

using namespace forms;

namespace {

bool grab(TForm& f, const std::string& path) {
  f.show();
  const bool ok = shots::window(f, path);
  f.hide();
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  shots::session run(argc, argv);
  const std::string& dir = run.dir;
  Application().create_form(calib_out::Calib_Out);
  Application().create_form(calib_full::Calib_Full);
  Application().create_form(calib_tandr::Calib_Tandr);
  bool ok = true;

  // The events stay unbound to the unit: the handlers would write to it.
  auto& out = *calib_out::Calib_Out;
  out.trk_cal_out->on_change = nullptr;
  vkd_messages::set_lang_calib_out(out, 0);
  out.trk_cal_out->set_position(2000);
  ok = grab(out, dir + "/calib-out.png") && ok;

  auto& full = *calib_full::Calib_Full;
  vkd_messages::set_lang_calib_full(full, 0);
  full.pnl_qmax->set_caption("2345,678");
  full.lbl_sens_err->set_visible(true);
  ok = grab(full, dir + "/calib-full.png") && ok;
  vkd_messages::set_lang_calib_full(full, 2);
  full.lbl_sens_err->set_visible(false);
  full.cmd_ok->set_enabled(false);
  full.pnl_qmax->set_caption("");
  ok = grab(full, dir + "/calib-full-fr.png") && ok;

  auto& td = *calib_tandr::Calib_Tandr;
  const char* values[3][5] = {{"2034,567", "2012,345", "87", "85", "124"},
                              {"1876,543", "1890,123", "72", "74", "118"},
                              {"1,234567", "1,198765", "91", "90", "121"}};
  TPanel* cells[3][5] = {{td.pnl_raw_d, td.pnl_avg_d, td.pnl_q_d, td.pnl_av_q_d, td.pnl_n_d},
                         {td.pnl_raw_q, td.pnl_avg_q, td.pnl_q_q, td.pnl_av_q_q, td.pnl_n_q},
                         {td.pnl_raw_v, td.pnl_avg_v, td.pnl_q_v, td.pnl_av_q_v, td.pnl_n_v}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 5; ++c) cells[r][c]->set_caption(values[r][c]);
  td.pnl_total_smp->set_caption("363");
  ok = grab(td, dir + "/calib-tandr.png") && ok;

  return ok ? 0 : 1;
}
