/*
 * Fills the shared register image by hand, has the live window render it, and compares captions
 * and log fields with exact text. The fixture resets the shared state, sets a healthy baseline and
 * creates the form; each test then overrides a few registers before it calls a show method.
 * Expected strings therefore depend on both the baseline and the overrides. Padding blanks, units
 * and the decimal comma are part of the comparison.
 */
#include "app/brontf_online/brontf_online.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/image/shared.h"
#include "fixtures/live_image.h"
#include "support/headless.h"

using namespace image;
using brontf_online::Brontf_Online;
using brontf_online::TBrontf_Online;

namespace {

using live_image::put;
using live_image::put_float;

// The live window of types 5 and 6 on its own, with a healthy unit in its image.
class BrontfWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_shared_data();
    // The expected texts are written with a comma, so the separator is fixed here after the reset.
    decimal_sep = ",";
    forms::Application().create_form(Brontf_Online);
    w = Brontf_Online;
    param_regs[14] = 1;  // flow decimals
    sensor_type() = 5;
    fw_version() = 630;
    put(1005, 1);
    put(1033, 1234);
    put(1049, -1);  // 65535 in the low word
    // High word of the pair that starts at 1049. Together they give 65535, shown as 6553,5 with
    // one decimal; the low word alone, read as signed, would give -0,1.
    put(1050, 0);
    put_float(1021, 850.25f);
    put_float(1023, 1.5f);
    put_float(1025, 2.75f);
    put(1074, 95), put(1075, 80), put(1076, -1);
    put_float(1092, 850.4f);
    put_float(1090, 1.234f);
    put(1015, -15);
    put(1101, 7);
    put(1100, 9876);
  }
  // The image is global, so values left behind would reach the next test.
  void TearDown() override { reset_shared_data(); }
  // A code of every kind register but D and X.
  void set_codes() {
    // Each pair is a kind register and its code. Kind 3 prints E and kind 4 prints P, here with
    // the top two bits dropped: 0x4123 gives 0123 and -1 gives 3FFF.
    put(1066, 3), put(1062, 0x4123);
    put(1067, 0), put(1063, 0x1111);
    put(1068, 1), put(1064, 0);
    put(1069, 4), put(1065, -1);
    // This code keeps all 16 bits, so -1 prints as FFFF.
    put(1120, 3), put(1122, -1);
    put(1121, 0), put(1123, 5);
  }
  void show() { w->show_live_data(); }

  headless::HeadlessApp app;
  TBrontf_Online* w = nullptr;
};

TEST_F(BrontfWindow, PanelsShowTheImage) {
  show();
  EXPECT_EQ(w->pnl_main->caption(), "123,4  ");
  EXPECT_EQ(w->pnl_total->caption(), "6553,5  ");
  EXPECT_EQ(w->pnl_raw_1->caption(), "850,2500  ");
  EXPECT_EQ(w->pnl_raw_2->caption(), "1,500000  ");
  EXPECT_EQ(w->pnl_q_1->caption(), "95");
  EXPECT_EQ(w->pnl_q_3->caption(), "-1");
  // The two calibrated values sit in reverse order: this panel reads 1092 and pnl_calib_3 reads
  // 1090.
  EXPECT_EQ(w->pnl_calib_1->caption(), "  850 g/l ");
  EXPECT_EQ(w->pnl_calib_3->caption(), "1,23 m/s ");
  EXPECT_EQ(w->pnl_temp->caption(), "-1,5  ");
  EXPECT_EQ(w->pnl_noise->caption(), "7");
  EXPECT_EQ(w->pnl_rel_d->caption(), "98,7");
}

TEST_F(BrontfWindow, RelativeDensityDropsItsLastDigitTowardZero) {
  for (auto [value, text] :
       {std::pair{9876, "98,7"}, {-15, "-0,1"}, {9, "0,0"}, {-32768, "-327,6"}}) {
    put(1100, value);
    show();
    EXPECT_EQ(w->pnl_rel_d->caption(), text) << value;
  }
}

struct CodeCase {
  const char* what;
  int sensor_ok, process, fw;
  bool err_shown, proc_shown;
  const char* s;
  const char* v;
  const char* q;
  const char* r;
  // Holds S, D and V separated by slashes, with a dot for an empty one; Q and R do not appear in
  // it.
  const char* error_field;
};

void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.what; }

class ErrorCodes : public BrontfWindow, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(ErrorCodes, StateLabelAndCodes) {
  const CodeCase c = GetParam();
  // The codes are loaded in every case, so the blanks expected in all_well come from the two state
  // registers and not from empty code registers.
  set_codes();
  put(1005, c.sensor_ok);
  put(1061, c.process);
  fw_version() = c.fw;
  // Stale text makes an expected empty caption prove that the window cleared the label.
  for (auto* l : {w->lbl_err_s, w->lbl_err_d, w->lbl_err_r, w->lbl_err_x}) l->set_caption("old");
  show();
  EXPECT_EQ(w->lbl_err_1->visible(), c.err_shown);
  EXPECT_EQ(w->lbl_err_p->visible(), c.proc_shown);
  EXPECT_EQ(w->lbl_err_s->caption(), c.s);
  EXPECT_EQ(w->lbl_err_d->caption(), "");  // kind 0
  EXPECT_EQ(w->lbl_err_v->caption(), c.v);
  EXPECT_EQ(w->lbl_err_q->caption(), c.q);
  EXPECT_EQ(w->lbl_err_r->caption(), c.r);
  EXPECT_EQ(w->lbl_err_x->caption(), "");  // kind 0
  EXPECT_EQ(w->log_error_field(), c.error_field);
}

INSTANTIATE_TEST_SUITE_P(Cases, ErrorCodes,
                         ::testing::Values(
                             // The sensor error comes first and hides the process indication.
                             CodeCase{"sensor_error", 0, 1, 630, true, false, "S:E 0123", "V:DISC",
                                      "Q:P 3FFF", "R:E FFFF", ";S:E 0123/./V:DISC"},
                             CodeCase{"process", 1, 1, 630, false, true, "S:E 0123", "V:DISC",
                                      "Q:P 3FFF", "R:E FFFF", ";S:E 0123/./V:DISC"},
                             CodeCase{"all_well", 1, 0, 630, false, false, "", "", "", "",
                                      ";././."},
                             // Below firmware 6.20 the module codes stay empty.
                             CodeCase{"old_firmware", 0, 0, 610, true, false, "S:E 0123", "V:DISC",
                                      "Q:P 3FFF", "", ";S:E 0123/./V:DISC"}),
                         [](const auto& i) { return std::string(i.param.what); });

TEST_F(BrontfWindow, RowHasEighteenColumnsFieldByField) {
  put(1105, 250);
  // Three words join into one hex column in the order 1014, 1012, 1101, giving 0x001100220033.
  // This replaces the baseline 7 in 1101.
  put(1014, 0x11), put(1012, 0x22), put(1101, 0x33);
  put(1013, -2), put(1009, 0x44);
  put(1102, 1), put(1103, 2), put(1104, 3);
  put(1095, 1234), put(1096, -5);
  show();
  EXPECT_EQ(w->log_data_fields(),
            ";123,4;6553,5;././.;1,500000;80;850,2500;95;2,750000;2,50;-1;-1,5"
            ";0x001100220033;0xFFFE0044;0x000100020003;12,34;-0,05");
}

TEST_F(BrontfWindow, ConstantsFromTheLiveImageFromFirmware620) {
  calib_regs[195] = 1234;
  // Source of ke and kd below firmware 6.20, also read as unsigned thousandths: -2 is 65534, shown
  // as 65,534.
  calib_regs[0] = 1500, calib_regs[1] = -2;
  put(1097, -1), put(1098, 2500);
  w->show_constants();
  EXPECT_EQ(w->lbl_kx->caption(), "kx   12,34");
  EXPECT_EQ(w->lbl_ke->caption(), "ke   65,535");  // unsigned
  EXPECT_EQ(w->lbl_kd->caption(), "kd   2,500");
  // Just below the limit, with the live registers still filled, so the changed texts show that the
  // source switched.
  fw_version() = 619;
  w->show_constants();
  EXPECT_EQ(w->lbl_ke->caption(), "ke   1,500");
  EXPECT_EQ(w->lbl_kd->caption(), "kd   65,534");
}

}  // namespace
