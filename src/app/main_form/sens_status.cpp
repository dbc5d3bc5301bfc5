#include <array>
#include <cstdint>
#include <string>

#include "app/main_form/main_form.h"
#include "core/dp_util/datalog.h"
#include "core/image/encodings.h"
#include "core/image/shared.h"
#include "platform/rtl/text.h"

namespace main_form {

namespace {

using forms::TCheckBox;
using forms::TEdit;
using forms::TPanel;
using image::format_scaled;
using image::L;

std::string int_text(std::int32_t v) { return std::to_string(v); }
// Serial numbers: a register pair, low word at the lower register.
std::string pair_text(int reg) { return std::to_string(image::get_live32(reg - 1000)); }
bool has(int reg, std::int32_t mask) { return (L(reg) & mask) != 0; }

// A module of types 5 and 6 counts as OK when its error kind (registers 1120, 1121) is 0 or 4.
bool module_ok(int reg) { return L(reg) == 0 || L(reg) == 4; }

}  // namespace

void TMain_Form::show_sens_status() {
  const std::array<TPanel*, 3> ver{pnl_s1_ver, pnl_s2_ver, pnl_s3_ver};
  const std::array<TPanel*, 3> temp{pnl_s1_temp, pnl_s2_temp, pnl_s3_temp};
  const std::array<TPanel*, 3> fw{pnl_s1_fw, pnl_s2_fw, pnl_s3_fw};
  const std::array<TCheckBox*, 3> act{chk_s1_act, chk_s2_act, chk_s3_act};
  const std::array<TCheckBox*, 3> b0002{chk_s1_0002, chk_s2_0002, chk_s3_0002};
  const std::array<TCheckBox*, 3> b0020{chk_s1_0020, chk_s2_0020, chk_s3_0020};
  const std::array<TCheckBox*, 3> b0040{chk_s1_0040, chk_s2_0040, chk_s3_0040};
  const std::array<TCheckBox*, 3> b0080{chk_s1_0080, chk_s2_0080, chk_s3_0080};
  const std::array<TCheckBox*, 3> b0100{chk_s1_0100, chk_s2_0100, chk_s3_0100};
  const std::array<TCheckBox*, 3> b0200{chk_s1_0200, chk_s2_0200, chk_s3_0200};
  const std::array<TCheckBox*, 3> b0400{chk_s1_0400, chk_s2_0400, chk_s3_0400};
  const std::array<TEdit*, 3> nr{txt_s1_nr, txt_s2_nr, txt_s3_nr};
  const std::array<TEdit*, 3> rev{txt_s1_rev, txt_s2_rev, txt_s3_rev};
  const std::array<TEdit*, 3> htype{txt_htype_1, txt_htype_2, txt_htype_3};
  const std::array<TEdit*, 3> maxt{txt_maxt_1, txt_maxt_2, txt_maxt_3};

  // Sensor n (0-based i): version 1018+i, temperature 1015+i, firmware type 1006+i, system
  // status 1009+i; sensor OK in bit i of register 1005.
  for (int i = 0; i < 3; ++i) ver[i]->set_caption(format_scaled(L(1018 + i), 2));
  for (int i = 0; i < 3; ++i) temp[i]->set_caption(format_scaled(L(1015 + i), 1));
  for (int i = 0; i < 3; ++i) fw[i]->set_caption(int_text(L(1006 + i)));
  for (int i = 0; i < 3; ++i) act[i]->set_checked(has(1005, 1 << i));
  for (int i = 0; i < 3; ++i) b0002[i]->set_checked(has(1009 + i, 0x0002));
  // Types 1 and 2 report the vital error in bit 2 and the converter busy in bit 4.
  const bool alt = image::sensor_type() == 1 || image::sensor_type() == 2;
  for (int i = 0; i < 3; ++i) {
    b0020[i]->set_checked(has(1009 + i, alt ? 0x0004 : 0x0020));
    b0040[i]->set_checked(has(1009 + i, alt ? 0x0010 : 0x0040));
  }
  for (int i = 0; i < 3; ++i) b0080[i]->set_checked(has(1009 + i, 0x0080));
  for (int i = 0; i < 3; ++i) b0100[i]->set_checked(has(1009 + i, 0x0100));
  for (int i = 0; i < 3; ++i) b0200[i]->set_checked(has(1009 + i, 0x0200));
  for (int i = 0; i < 3; ++i) b0400[i]->set_checked(has(1009 + i, 0x0400));
  for (int i = 0; i < 3; ++i) nr[i]->set_text(pair_text(1042 + 2 * i));
  for (int i = 0; i < 3; ++i) rev[i]->set_text(dp_util::reg_to_chars(L(1058 + i)));
  // Head type of types 8 to 10: code 15 is the T120 head.
  for (int i = 0; i < 3; ++i) htype[i]->set_text(L(1100 + 3 * i) == 15 ? "T120" : "T80");
  for (int i = 0; i < 3; ++i) maxt[i]->set_text(int_text(L(1102 + 3 * i)));
}

void TMain_Form::show_brontf_status() {
  // The sensor.
  pnl_brontf_ver->set_caption(format_scaled(L(1018), 2));
  pnl_brontf_temp->set_caption(format_scaled(L(1015), 1));
  pnl_brontf_fw->set_caption(int_text(L(1006)));
  chk_brontf_act->set_checked(has(1005, 1));
  txt_brontf_nr->set_text(pair_text(1042));
  txt_brontf_rev->set_text(dp_util::reg_to_chars(L(1058)));
  pnl_brontf_stat_s->set_caption(image::hex4(L(1009)));
  pnl_brontf_stat_d->set_caption(image::hex4(L(1012)));
  pnl_brontf_stat_v->set_caption(image::hex4(L(1013)));
  pnl_brontf_stat_q->set_caption(image::hex4(L(1014)));

  // Module R7K.
  pnl_r7k_ver->set_caption(format_scaled(L(1019), 2));
  pnl_r7k_temp->set_caption(format_scaled(L(1016), 1));
  pnl_r7k_fw->set_caption(int_text(L(1007)));
  chk_r7k_act->set_checked(module_ok(1120));
  txt_r7k_nr->set_text(pair_text(1044));
  txt_r7k_rev->set_text(dp_util::reg_to_chars(L(1059)));
  pnl_r7k_val->set_caption(image::format_float_reg(106, image::image_live));
  pnl_r7k_ref->set_caption(image::format_float_reg(111, image::image_live));
  pnl_r7k_qu->set_caption(int_text(L(1109)));
  pnl_r7k_noise->set_caption(int_text(L(1110)));
  pnl_r7k_sys->set_caption(image::hex4(L(1010)));
  pnl_r7k_statd->set_caption(image::hex4(L(1108)));

  // Module R8K.
  pnl_r8k_ver->set_caption(format_scaled(L(1020), 2));
  pnl_r8k_fw->set_caption(int_text(L(1008)));
  chk_r8k_act->set_checked(module_ok(1121));
  txt_r8k_nr->set_text(pair_text(1046));
  txt_r8k_rev->set_text(dp_util::reg_to_chars(L(1060)));
  pnl_r8k_str7k->set_caption(image::hex4(L(1113)));
  pnl_r8k_str8k->set_caption(image::hex4(L(1123)));
  pnl_r8k_ke->set_caption(format_scaled(L(1114) & 0xFFFF, 3));
  pnl_r8k_kd->set_caption(format_scaled(L(1115) & 0xFFFF, 3));
}

}  // namespace main_form
