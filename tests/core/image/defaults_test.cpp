/*
 * Checks the default parameter and calibration tables, mostly through the register images they are
 * copied into and the formatting helpers that display them. Parameter registers are numbered from
 * 2000 and calibration registers from 3000, while the pair, float and text helpers take the bare
 * index, so get_param32(65) covers 2065 and 2066. The images and the decimal separator are shared
 * globals, which the fixture sets up before a test and resets after it.
 */
#include "core/image/defaults.h"

#include <gtest/gtest.h>

#include "core/image/encodings.h"
#include "core/image/registers.h"
#include "core/image/shared.h"

namespace image {
namespace {

// The images as start-up leaves them before a unit is read.
class AfterStartUp : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_shared_data();
    decimal_sep = std::string(1, ',');
    std::copy(param_defaults.begin(), param_defaults.end(), param_regs.begin());
    std::copy(calib_defaults.begin(), calib_defaults.end(), calib_regs.begin());
  }
  void TearDown() override { reset_shared_data(); }
};

TEST_F(AfterStartUp, MainPageValues) {
  EXPECT_EQ(format_scaled(P(2015), flow_decimals()), "0");
  EXPECT_EQ(format_scaled(P(2016), flow_decimals()), "1000");
  EXPECT_EQ(format_scaled(P(2017), 1), "1,0");
  // Two characters fit in a register, so five registers give these ten.
  EXPECT_EQ(regs_to_text(2, 5), "PROD. 0001");
  EXPECT_EQ(regs_to_text(0, 2), "????");
  EXPECT_EQ(regs_to_text(18, 3), "????  ");
  EXPECT_EQ(format_scaled(P(2036), 1), "3,2");
  EXPECT_EQ(format_scaled(P(2037), 1), "21,0");
  EXPECT_EQ(format_scaled(P(2039), 1), "2,0");
  EXPECT_EQ(format_scaled(P(2054), 2), "0,01");
  EXPECT_EQ(get_param32(65), 1000);
  EXPECT_EQ(P(2034), 40);
  // Values above their read mask show as item 0.
  EXPECT_EQ(P(2035) & 3, 0);
  EXPECT_EQ(P(2038) & 1, 0);
  EXPECT_EQ(C(3197) & 1, 0);
}

TEST_F(AfterStartUp, CalibrationValues) {
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(C(3335 + k), 800);
    EXPECT_EQ(C(3338 + k), 4000);
  }
  EXPECT_EQ(C(3315), 0);
  const char* points[] = {"4,0", "8,0", "12,0", "16,0", "20,0"};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(format_scaled(C(3316 + k), 1), points[k]);
    EXPECT_EQ(format_scaled(C(3321 + k), 2), "1,00");
    EXPECT_EQ(C(3208 + k), 10 * (k + 1));
  }
  // Point values of the three sensors and the raw values of their points.
  EXPECT_EQ(C(3006 + 19), 1900);
  EXPECT_EQ(C(3026 + 2), 201);
  EXPECT_EQ(C(3046 + 4), 402);
  EXPECT_EQ(C(3066 + 2 * 3), 3000);
  EXPECT_EQ(C(3106 + 2 * 19), 19001);
  EXPECT_EQ(C(3146 + 2), 1002);
  EXPECT_EQ(C(3147), 0);
  // Read as a float, a small integer in the low word is far too tiny for six decimals.
  EXPECT_EQ(format_float_reg(146 + 2 * 19, image_calib), "0,000000");
  EXPECT_EQ(C(3192), 0);
  EXPECT_EQ(C(3005), 1);
  EXPECT_EQ(C(3200), 200);
  EXPECT_EQ(get_calib32(313), 10000);
  EXPECT_EQ(get_calib32(278 + 2 * 4), 500);
  EXPECT_EQ(C(3292), 5000);
  EXPECT_EQ(C(3273), 500);
  EXPECT_EQ(C(3202), 150);
}

TEST(Defaults, UnusedRegistersOfTheBlocksAreZero) {
  // The sum is formed before the output, so a failure at i = 70 names register 2070.
  for (int i = 70; i < param_count; ++i) EXPECT_EQ(param_defaults[i], 0) << 2000 + i;
  for (int i = 326; i < 335; ++i) EXPECT_EQ(calib_defaults[i], 0) << 3000 + i;
  for (int i = 228; i < 273; ++i) EXPECT_EQ(calib_defaults[i], 0) << 3000 + i;
}

}  // namespace
}  // namespace image
