#include "app/vkd_online3/vkd_online3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/image/shared.h"
#include "core/vkd_messages/lang_live.h"
#include "fixtures/live_image.h"
#include "support/headless.h"

using namespace image;
using vkd_online3::TVKD_Online3;
using vkd_online3::VKD_Online3;

namespace {

using live_image::put;
using live_image::put_float;

int semicolons(const std::string& s) {
  return static_cast<int>(std::count(s.begin(), s.end(), ';'));
}

// The standard live window on its own, with a unit of three working sensors in its image.
class LiveWindow : public ::testing::Test {
 protected:
  // The image and the settings are global, so they are reset here and again in TearDown(). Two
  // decimals turn 1234 into 12,34. In the mask and in register 1005, bit 0 is sensor 1 and bit 2
  // is sensor 3, so 7 means all three. Each put_float() fills two registers, hence addresses in
  // steps of two.
  void SetUp() override {
    reset_shared_data();
    decimal_sep = ",";
    forms::Application().create_form(VKD_Online3);
    w = VKD_Online3;
    param_regs[14] = 2;  // flow decimals
    sensor_mask() = 7;
    put(1005, 7);
    put(1033, 1234);
    put(1049, 500);
    put(1015, 215);
    put(1016, -3);
    put(1017, 0);
    put_float(1021, 1.5f);
    put_float(1023, 2.25f);
    put_float(1025, -3.0f);
    put_float(1051, 1.25f);
    put_float(1053, 2.0f);
    put_float(1055, -2.5f);
  }
  void TearDown() override { reset_shared_data(); }
  void show() { w->show_live_data(); }

  headless::HeadlessApp app;
  TVKD_Online3* w = nullptr;
};

TEST_F(LiveWindow, PanelsShowTheImageWithTwoTrailingBlanks) {
  put(1089, -1);  // 65535 from the unit
  put(1027, 3);
  put_float(1028, 1999.5f);
  put(1101, 17);
  put(1104, -4);
  put(1107, 0);
  show();
  // Flow and total use the two decimals from SetUp(), temperatures one (215 is 21,5) and the raw
  // values six. The noise panels show plain integers without trailing blanks.
  EXPECT_EQ(w->pnl_main->caption(), "12,34  ");
  EXPECT_EQ(w->pnl_total->caption(), "5,00  ");
  EXPECT_EQ(w->pnl_ac->caption(), "-0,01  ");
  EXPECT_EQ(w->pnl_ac_stat->caption(), "Suspended - Low Flow ");
  EXPECT_EQ(w->pnl_raw_avg->caption(), "1999,500  ");
  EXPECT_EQ(w->pnl_raw_1->caption(), "1,500000  ");
  EXPECT_EQ(w->pnl_raw_3->caption(), "-3,000000  ");
  EXPECT_EQ(w->pnl_raw_filt_2->caption(), "2,000000  ");
  EXPECT_EQ(w->pnl_temp_1->caption(), "21,5  ");
  EXPECT_EQ(w->pnl_temp_2->caption(), "-0,3  ");
  EXPECT_EQ(w->pnl_noise_1->caption(), "17");
  EXPECT_EQ(w->pnl_noise_2->caption(), "-4");
  for (auto* h : {w->lbl_sens_1, w->lbl_sens_2, w->lbl_sens_3}) EXPECT_TRUE(h->enabled());
}

TEST_F(LiveWindow, SensorNotInUseEmptiesItsColumnAndKeepsItsCode) {
  // Registers 1067 and 1063 hold kind and value for sensor 2. Kind 3 puts an E before the lower
  // three hex digits, so 0x1ABC becomes E ABC.
  put(1005, 1);  // sensor 2 not OK: its code is shown while it is in use
  put(1067, 3);
  put(1063, 0x1ABC);
  show();
  // The code must be there first, or the later check that its caption outlives the hiding would
  // prove nothing.
  ASSERT_TRUE(w->lbl_espec_2->visible());
  ASSERT_EQ(w->lbl_espec_2->caption(), "E ABC");

  sensor_mask() = 1;
  show();
  for (auto* p : {w->pnl_raw_2, w->pnl_raw_filt_2, w->pnl_temp_2, w->pnl_noise_2, w->pnl_raw_3})
    EXPECT_EQ(p->caption(), "") << p->name();
  EXPECT_TRUE(w->lbl_sens_1->enabled());
  EXPECT_FALSE(w->lbl_sens_2->enabled());
  EXPECT_FALSE(w->lbl_sens_3->enabled());
  for (auto* l : {w->lbl_err_2, w->lbl_temp_2, w->lbl_proc_2, w->lbl_espec_2})
    EXPECT_FALSE(l->visible());
  EXPECT_EQ(w->lbl_espec_2->caption(), "E ABC");
  EXPECT_EQ(w->log_error_field(), ";././.");

  sensor_mask() = 0;
  show();
  EXPECT_EQ(w->pnl_raw_1->caption(), "");
  EXPECT_EQ(w->log_error_field(), ";././.");
}

struct StateCase {
  const char* what;
  bool ok, warn, proc;
  int kind, value;
  bool err_shown, warn_shown, proc_shown, code_shown;
  const char* code;
  const char* error_field;  // sensors 2 and 3 OK
};

void PrintTo(const StateCase& c, std::ostream* os) { *os << c.what; }

class SensorState : public LiveWindow, public ::testing::WithParamInterface<StateCase> {};

TEST_P(SensorState, OneStateLabelAndItsCode) {
  const StateCase c = GetParam();
  // With an old text in place, the cases that expect an empty caption fail unless show() really
  // clears it.
  w->lbl_espec_1->set_caption("old");
  put(1005, 6 | (c.ok ? 1 : 0));
  put(1057, c.warn ? 1 : 0);
  put(1061, c.proc ? 1 : 0);
  put(1066, c.kind);
  put(1062, c.value);
  show();
  EXPECT_EQ(w->lbl_err_1->visible(), c.err_shown);
  EXPECT_EQ(w->lbl_temp_1->visible(), c.warn_shown);
  EXPECT_EQ(w->lbl_proc_1->visible(), c.proc_shown);
  EXPECT_EQ(w->lbl_espec_1->visible(), c.code_shown);
  EXPECT_EQ(w->lbl_espec_1->caption(), c.code);
  EXPECT_EQ(w->log_error_field(), c.error_field);
  for (auto* l : {w->lbl_err_2, w->lbl_temp_2, w->lbl_proc_2, w->lbl_espec_2})
    EXPECT_FALSE(l->visible());
}

// Error outranks warning, and warning outranks process. Kind and value yield a code only for error
// and process: all_well also has kind 3 but stays blank. Leading zeros are kept, so 0xF00F gives P
// 00F, while kind 1 gives DISC without the value.
INSTANTIATE_TEST_SUITE_P(
    Cases, SensorState,
    ::testing::Values(
        StateCase{"error", false, false, false, 3, 0x1234, true, false, false, true, "E 234",
                  ";E 234/./."},
        // The OK check comes first: a warning of a failed sensor does not show.
        StateCase{"error_and_warning", false, true, true, 1, 0, true, false, false, true, "DISC",
                  ";DISC/./."},
        StateCase{"error_without_kind", false, false, false, 0, 5, true, false, false, true, "",
                  ";/./."},
        StateCase{"warning", true, true, true, 3, 1, false, true, false, false, "", ";././."},
        StateCase{"process", true, false, true, 4, 0xF00F, false, false, true, true, "P 00F",
                  ";P 00F/./."},
        StateCase{"all_well", true, false, false, 3, 1, false, false, false, false, "", ";././."}),
    [](const auto& i) { return std::string(i.param.what); });

// Columns of the data log after date and time, as each sensor type's header names them.
struct ColumnCase {
  int type;
  // One semicolon per field after date and time: 14 columns for type 1 leave 12. Types 8 to 10
  // have 8 such fields plus the closing semicolon, which makes 9.
  int separators;
};

// This text also becomes the test's name, where gtest allows no minus sign, so type -1 reads
// TypeMinus1.
void PrintTo(const ColumnCase& c, std::ostream* os) {
  *os << "Type" << (c.type < 0 ? "Minus" : "") << (c.type < 0 ? -c.type : c.type);
}

class RowColumns : public LiveWindow, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(RowColumns, RowHasTheColumnsOfItsHeader) {
  sensor_type() = GetParam().type;
  show();
  const std::string row = w->log_data_fields();
  EXPECT_EQ(row.substr(0, 6), ";12,34") << row;
  EXPECT_EQ(semicolons(row), GetParam().separators) << row;
}

// Types 0 and 7: 20 columns; 1: 14; 2: 13; 3: 9; 4: 20; 8-10: 10 and a closing ";"; others: 3.
INSTANTIATE_TEST_SUITE_P(Types, RowColumns,
                         ::testing::Values(ColumnCase{0, 18}, ColumnCase{7, 18}, ColumnCase{1, 12},
                                           ColumnCase{2, 11}, ColumnCase{3, 7}, ColumnCase{4, 18},
                                           ColumnCase{8, 9}, ColumnCase{9, 9}, ColumnCase{10, 9},
                                           ColumnCase{11, 1}, ColumnCase{-1, 1}),
                         ::testing::PrintToStringParamName());

TEST_F(LiveWindow, RowOfTheRcTypesFieldBySensor) {
  put_float(1100, 250.0f);
  put_float(1102, 12.5f);
  put_float(1104, 0.0f);
  put(1106, 11), put(1107, 12), put(1108, 13);
  put(1109, -5), put(1110, 7), put(1111, 300);
  // The hex field joins 1012, 1009 and 1112 as four digits each. A negative register has to be cut
  // to 16 bits first: -21555 becomes ABCD, not FFFFABCD.
  put(1012, 1), put(1009, -21555), put(1112, 0x10);  // 0xABCD from the unit
  put(1013, 2), put(1010, 0), put(1113, 0xFF);
  put(1014, -32768), put(1011, 0x1234), put(1114, 0);
  const std::string sensors =
      ";1,500000;250,0000;-5;11;0x0001ABCD0010"
      ";2,250000;12,50000;7;12;0x0002000000FF"
      ";-3,000000;0,000000;300;13;0x800012340000";

  sensor_type() = 0;
  show();
  EXPECT_EQ(w->log_data_fields(), ";12,34;5,00;././." + sensors);

  // Rizmo: no total; the ratio of sensor 1 to sensor 2 after the error field.
  sensor_type() = 4;
  // The ratio is taken from this register pair; dividing the raw values, 1.5 by 2.25, would give
  // 0,666667.
  put_float(1028, 0.75f);
  show();
  EXPECT_EQ(w->log_data_fields(), ";12,34;././.;0,750000" + sensors);
  sensor_mask() = 5;  // sensor 2 not in use
  show();
  EXPECT_EQ(w->ratio_text(), "-");
}

TEST_F(LiveWindow, RowOfTheRasTypesAndOfVelkor) {
  // For this type 1106 to 1111 are three float pairs, where the previous test used them as six
  // integers.
  put_float(1106, 4.0f);
  put_float(1108, 5.0f);
  put_float(1110, 6.0f);
  put(1009, 0x0A), put(1010, 0x0B), put(1011, 0x0C);
  sensor_type() = 1;
  show();
  EXPECT_EQ(w->log_data_fields(),
            ";12,34;5,00;././"
            ".;1,500000;4,000000;0x000A;2,250000;5,000000;0x000B;-3,000000;6,000000;0x000C");
  sensor_type() = 2;
  EXPECT_EQ(
      w->log_data_fields(),
      ";12,34;././.;1,500000;4,000000;0x000A;2,250000;5,000000;0x000B;-3,000000;6,000000;0x000C");

  // Type 3 logs sensor 1 alone: -1234 gets two decimals, 1012 and 1009 form the first hex field,
  // and 1102 to 1104 the second.
  put(1100, -1234), put(1101, 42), put(1012, 0x1F);
  put(1102, 1), put(1103, 2), put(1104, 3);
  sensor_type() = 3;
  EXPECT_EQ(w->log_data_fields(), ";12,34;././.;1,500000;-12,34;42;0x001F000A;0x000100020003");
}

TEST_F(LiveWindow, RowOfTheQuorinTypesTakesThePanelsAsShown) {
  sensor_type() = 8;
  sensor_mask() = 3;  // sensor 3 not in use: two empty fields before the closing ";"
  put(1099, 215);
  put(1101, 4);
  put(1104, 5);
  // Has to follow the register writes, as the row copies the captions. That is why the raw values
  // keep their two trailing blanks in the log.
  show();
  EXPECT_EQ(w->log_data_fields(), ";12,34;21,5;1,500000  ;4;2,250000  ;5;;;");
}

}  // namespace
