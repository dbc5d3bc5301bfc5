/*
 * Checks the built-in register values by reading them the way they are displayed. The fixture
 * copies the default tables into the parameter and calibration images, and the tests format single
 * registers, register pairs and text registers from there. Comparing formatted text covers both
 * the stored number and its decimal places. A last test reads the default tables directly.
 */
#include "core/dp_util/defaults.h"

#include <gtest/gtest.h>

#include "core/dp_util/encodings.h"
#include "core/dp_util/registers.h"
#include "core/dp_util/shared.h"

namespace dp_util {
namespace {

// The images as start-up leaves them before a unit is read.
class AfterStartUp : public ::testing::Test {
 protected:
  // The reset comes first because it would otherwise overwrite the copied defaults. The comma must
  // be set since the expected texts contain it.
  void SetUp() override {
    reset_shared_data();
    decimal_sep = std::string(1, ',');
    std::copy(param_defaults.begin(), param_defaults.end(), param_regs.begin());
    std::copy(calib_defaults.begin(), calib_defaults.end(), calib_regs.begin());
  }
  void TearDown() override { reset_shared_data(); }
  // Only the low two bits count, giving 0 to 3 decimal places. The default gives 0, so register 16
  // shows as "1000".
  static int flow_decimals() { return param_regs[param_flow_decimals] & 3; }
};

TEST_F(AfterStartUp, MainPageValues) {
  EXPECT_EQ(format_scaled(param_regs[15], flow_decimals()), "0");
  EXPECT_EQ(format_scaled(param_regs[16], flow_decimals()), "1000");
  EXPECT_EQ(format_scaled(param_regs[17], 1), "1,0");
  // Each register holds two characters: five registers make the ten of "PROD. 0001", and three
  // make six, padding spaces included.
  EXPECT_EQ(regs_to_text(param_tag, 5), "PROD. 0001");
  EXPECT_EQ(regs_to_text(param_unit_p, 2), "????");
  EXPECT_EQ(regs_to_text(param_unit_l, 3), "????  ");
  EXPECT_EQ(format_scaled(param_regs[36], 1), "3,2");
  EXPECT_EQ(format_scaled(param_regs[37], 1), "21,0");
  EXPECT_EQ(format_scaled(param_regs[39], 1), "2,0");
  EXPECT_EQ(format_scaled(param_regs[param_ac_factor], 2), "0,01");
  EXPECT_EQ(get_param32(param_velocity_end), 1000);
  EXPECT_EQ(param_regs[param_init_screen], 40);
  // Values above their read mask show as item 0.
  EXPECT_EQ(param_regs[35] & 3, 0);
  EXPECT_EQ(param_regs[38] & 1, 0);
  EXPECT_EQ(calib_regs[197] & 1, 0);
}

TEST_F(AfterStartUp, CalibrationValues) {
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(calib_regs[calib_dac_4ma + k], 800);
    EXPECT_EQ(calib_regs[calib_dac_20ma + k], 4000);
  }
  EXPECT_EQ(calib_regs[315], 0);
  const char* points[] = {"4,0", "8,0", "12,0", "16,0", "20,0"};
  for (int k = 0; k < 5; ++k) {
    // One decimal place turns the stored 40, 80 up to 200 into these texts.
    EXPECT_EQ(format_scaled(calib_regs[316 + k], 1), points[k]);
    EXPECT_EQ(format_scaled(calib_regs[321 + k], 2), "1,00");
    EXPECT_EQ(calib_regs[208 + k], 10 * (k + 1));
  }
  // Point values of the three sensors and the raw values of their points.
  EXPECT_EQ(calib_regs[6 + 19], 1900);
  EXPECT_EQ(calib_regs[26 + 2], 201);
  EXPECT_EQ(calib_regs[46 + 4], 402);
  // Raw values take two registers each, low half first, hence the factor 2 in the index. The point
  // values above take one.
  EXPECT_EQ(calib_regs[66 + 2 * 3], 3000);
  EXPECT_EQ(calib_regs[106 + 2 * 19], 19001);
  EXPECT_EQ(calib_regs[146 + 2], 1002);
  EXPECT_EQ(calib_regs[147], 0);
  // A small whole number read as a single is almost zero: the bits of 1002 mean about 1.4e-42,
  // which six decimals show as 0,000000.
  EXPECT_EQ(format_float_reg(146 + 2 * 19, image_calib), "0,000000");
  EXPECT_EQ(calib_regs[calib_sensor_type], 0);
  EXPECT_EQ(calib_regs[calib_sensor_mask], 1);
  EXPECT_EQ(calib_regs[calib_fall_height], 200);
  EXPECT_EQ(get_calib32(313), 10000);
  EXPECT_EQ(get_calib32(278 + 2 * 4), 500);
  EXPECT_EQ(calib_regs[292], 5000);
  EXPECT_EQ(calib_regs[273], 500);
  EXPECT_EQ(calib_regs[202], 150);
}

TEST(Defaults, UnusedRegistersOfTheBlocksAreZero) {
  // On failure the message names the register number, 2000 or 3000 plus the index.
  for (int i = 70; i < param_count; ++i) EXPECT_EQ(param_defaults[i], 0) << 2000 + i;
  for (int i = 326; i < 335; ++i) EXPECT_EQ(calib_defaults[i], 0) << 3000 + i;
  for (int i = 228; i < 273; ++i) EXPECT_EQ(calib_defaults[i], 0) << 3000 + i;
}

}  // namespace
}  // namespace dp_util
