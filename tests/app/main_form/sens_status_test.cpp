/*
 * Checks how raw sensor registers turn into captions, texts and tick boxes on two pages of the
 * main form. The tests store values in the shared image through L, call show_sens_status or
 * show_brontf_status, and then compare the controls. The image has to be filled before the refresh
 * call, because the controls are compared right after it. Some registers serve both pages: 1106
 * feeds a type text on one and half of a float on the other.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "app/main_form/main_form.h"
#include "core/image/shared.h"
#include "pages_fixture.h"

using namespace forms;
using image::L;
using main_form::Main_Form;

namespace {

class SensStatusTest : public PagesTest {
 protected:
  forms::TCheckBox* box(const std::string& name) { return f->find_as<forms::TCheckBox>(name); }
};

TEST_F(SensStatusTest, StatusBitsBySensorType) {
  struct Case {
    int type, status;
    const char* ticked;  // boxes 0002 0020 0040 0080 0100 0200 0400
  };
  // The sensor type decides which bits drive boxes 0020 and 0040: type 1 takes them from 0x0014,
  // types 0 and 8 from 0x0060, and type 2 ignores 0x0060. For type 0, 0x0782 is 0x0400 + 0x0200 +
  // 0x0100 + 0x0080 + 0x0002, hence "1001111".
  for (const Case& c :
       {Case{1, 0x0014, "0110000"}, Case{0, 0x0014, "0000000"}, Case{2, 0x0060, "0000000"},
        Case{0, 0x0060, "0110000"}, Case{8, 0x0060, "0110000"}, Case{0, 0x0782, "1001111"},
        Case{1, -1, "1111111"}, Case{3, 0x0100, "0000100"}}) {
    image::sensor_type() = c.type;
    for (int n = 1; n <= 3; ++n) {
      // Registers 1009 to 1011 are the status words of sensors 1 to 3. One at a time is set and
      // the others are zeroed, so a bit that lands on another sensor's boxes fails the inner loop.
      for (int s = 1; s <= 3; ++s) L(1008 + s) = s == n ? c.status : 0;
      f->show_sens_status();
      int i = 0;
      for (const char* bit : {"0002", "0020", "0040", "0080", "0100", "0200", "0400"}) {
        const std::string name = "chk_s" + std::to_string(n) + "_" + bit;
        EXPECT_EQ(box(name)->checked(), c.ticked[i] == '1')
            << name << " type " << c.type << " status " << c.status;
        for (int other = 1; other <= 3; ++other) {
          if (other == n) continue;
          EXPECT_FALSE(box("chk_s" + std::to_string(other) + "_" + bit)->checked()) << other;
        }
        ++i;
      }
    }
  }
}

TEST_F(SensStatusTest, StandardPageValues) {
  // 5 is binary 101: sensors 1 and 3 are active, sensor 2 is not.
  L(1005) = 5;
  L(1018) = 123;
  L(1019) = 45;
  L(1017) = -12;
  L(1006) = 17;
  L(1008) = 3;
  // A serial number spans two registers, low word first and read as unsigned; sensor 2 gives 0 + 2
  // * 65536 = 131072.
  L(1042) = -1;  // low word 65535
  L(1043) = 0;
  L(1044) = 0;
  L(1045) = 2;  // 131072
  L(1046) = 10;
  L(1047) = 0;
  L(1058) = ('B' << 8) | '1';
  L(1059) = 0x4130;
  L(1060) = ('x' << 8);  // low byte zero: a character of code 0
  L(1100) = 15;
  L(1103) = 14;
  L(1106) = 0;
  L(1102) = 85;
  L(1105) = -3;
  f->show_sens_status();
  EXPECT_TRUE(f->chk_s1_act->checked());
  EXPECT_FALSE(f->chk_s2_act->checked());
  EXPECT_TRUE(f->chk_s3_act->checked());
  EXPECT_EQ(f->pnl_s1_ver->caption(), "1,23");
  EXPECT_EQ(f->pnl_s2_ver->caption(), "0,45");
  EXPECT_EQ(f->pnl_s3_temp->caption(), "-1,2");
  EXPECT_EQ(f->pnl_s1_fw->caption(), "17");
  EXPECT_EQ(f->pnl_s3_fw->caption(), "3");
  EXPECT_EQ(f->txt_s1_nr->text(), "65535");
  EXPECT_EQ(f->txt_s2_nr->text(), "131072");
  EXPECT_EQ(f->txt_s3_nr->text(), "10");
  EXPECT_EQ(f->txt_s1_rev->text(), "B1");
  EXPECT_EQ(f->txt_s2_rev->text(), "A0");
  // The zero character is appended separately because a literal "x\0" would be cut at the zero
  // when converted to a string.
  EXPECT_EQ(f->txt_s3_rev->text(), std::string("x") + '\0');
  EXPECT_EQ(f->txt_htype_1->text(), "T120");
  EXPECT_EQ(f->txt_htype_2->text(), "T80");
  EXPECT_EQ(f->txt_htype_3->text(), "T80");
  EXPECT_EQ(f->txt_maxt_1->text(), "85");
  EXPECT_EQ(f->txt_maxt_2->text(), "-3");
}

TEST_F(SensStatusTest, BrontilPageValues) {
  L(1005) = 1;
  L(1009) = -1;
  L(1012) = 0x00A5;
  L(1013) = 0x1000;
  L(1014) = 0x7FFF;
  L(1018) = 210;
  L(1015) = 215;
  L(1006) = 5;
  L(1042) = 1;
  L(1043) = 1;
  L(1058) = ('C' << 8) | '2';
  L(1114) = -1;
  L(1115) = 1500;
  L(1120) = 4;
  L(1121) = 0;
  // The value is -16657, the signed 16-bit form of 0xBEEF; the page must show the bit pattern, not
  // the sign.
  L(1108) = 0xBEEF - 0x10000;
  L(1123) = 3;
  // 2.5f has the bits 0x40200000, so 1106 gets 0x0000 and 1107 gets 0x4020: low word first, as
  // with the serial number.
  const auto bits = std::bit_cast<std::uint32_t>(2.5f);
  L(1106) = static_cast<std::int16_t>(bits & 0xFFFF);
  L(1107) = static_cast<std::int16_t>(bits >> 16);
  f->show_brontf_status();
  EXPECT_TRUE(f->chk_brontf_act->checked());
  EXPECT_EQ(f->pnl_brontf_stat_s->caption(), "FFFF");
  EXPECT_EQ(f->pnl_brontf_stat_d->caption(), "00A5");
  EXPECT_EQ(f->pnl_brontf_stat_v->caption(), "1000");
  EXPECT_EQ(f->pnl_brontf_stat_q->caption(), "7FFF");
  EXPECT_EQ(f->pnl_brontf_ver->caption(), "2,10");
  EXPECT_EQ(f->pnl_brontf_temp->caption(), "21,5");
  EXPECT_EQ(f->pnl_brontf_fw->caption(), "5");
  EXPECT_EQ(f->txt_brontf_nr->text(), "65537");
  EXPECT_EQ(f->txt_brontf_rev->text(), "C2");
  EXPECT_EQ(f->pnl_r8k_ke->caption(), "65,535");
  EXPECT_EQ(f->pnl_r8k_kd->caption(), "1,500");
  EXPECT_EQ(f->pnl_r7k_val->caption(), "2,500000");
  EXPECT_EQ(f->pnl_r7k_statd->caption(), "BEEF");
  EXPECT_EQ(f->pnl_r8k_str8k->caption(), "0003");
  EXPECT_TRUE(f->chk_r7k_act->checked());
  EXPECT_TRUE(f->chk_r8k_act->checked());
}

TEST_F(SensStatusTest, ModulesCountAsOkForErrorKindsZeroAndFour) {
  struct Case {
    int kind;
    bool ok;
  };
  // 5 and -4 both have bit 4 set, so these cases fail if the check tests that bit instead of
  // comparing the whole value.
  for (const Case& c : {Case{0, true}, Case{4, true}, Case{3, false}, Case{1, false},
                        Case{5, false}, Case{-4, false}}) {
    L(1120) = c.kind;
    L(1121) = c.kind;
    f->show_brontf_status();
    EXPECT_EQ(f->chk_r7k_act->checked(), c.ok) << c.kind;
    EXPECT_EQ(f->chk_r8k_act->checked(), c.ok) << c.kind;
  }
}

}  // namespace
