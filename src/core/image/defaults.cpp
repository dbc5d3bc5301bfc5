#include "core/image/defaults.h"

namespace image {

namespace {

using param_table = std::array<std::int32_t, param_count>;
using calib_table = std::array<std::int32_t, calib_count>;

constexpr param_table make_param_defaults() {
  param_table p{};
  // 2000..2001 flow unit "????"; 2002..2006 tag "PROD. 0001".
  p[0] = 16191, p[1] = 16191;
  p[2] = 21072, p[3] = 17487, p[4] = 8238, p[5] = 12336, p[6] = 12592;
  p[12] = 50;                    // display contrast %
  p[16] = 1000;                  // measuring range end
  p[17] = 10;                    // filter 1.0 s
  p[18] = 16191, p[19] = 16191;  // long flow unit "????  "
  p[31] = 10, p[32] = 10;        // alarm hysteresis, delay
  p[34] = 40;                    // initial-screen flag
  p[35] = 200;                   // value during alarm (read and 3)
  p[36] = 32, p[37] = 210;       // output limits 3.2 and 21.0 mA
  p[38] = 10;                    // output behaviour on alarm (read and 1)
  p[39] = 20;                    // output alarm value 2.0 mA
  p[40] = 100;                   // pulses per unit
  p[46] = 10, p[47] = 10;        // digital input filters
  p[48] = 1, p[49] = 1;          // the unit's baud index and address
  p[50] = 3;
  p[51] = 1000;  // auto-calibration range
  p[52] = 2;     // integration time
  p[53] = 100;   // correction filter %
  p[54] = 1;     // auto-calibration factor 0.01
  p[65] = 1000;  // velocity range end 1.000 m/s (low word)
  p[69] = 1000;  // temperature range end 100.0
  return p;
}

constexpr calib_table make_calib_defaults() {
  calib_table c{};
  c[0] = 1000, c[1] = 1000;  // kc, kd 1.000
  c[2] = 2;                  // calibration points
  c[3] = 100;                // calibration filter
  c[4] = 100;                // factor of the averaged calibration
  c[5] = 1;                  // sensor 1 in use
  for (int k = 0; k < 20; ++k) {
    // Point values of S1..S3 (3006, 3026, 3046) and raw value low words (3066, 3106, 3146).
    for (int s = 0; s < 3; ++s) {
      c[6 + 20 * s + k] = 100 * k + s;
      c[66 + 40 * s + 2 * k] = 1000 * k + s;
    }
  }
  c[186] = c[187] = c[188] = 100;  // factors of S1..S3
  c[189] = 512, c[190] = 1024;     // current input at 4 and 20 mA
  c[194] = 2;                      // multi-point points
  c[195] = 100;                    // multi-point factor
  c[196] = 100, c[197] = 100, c[198] = 100;
  c[200] = 200;  // fall height mm
  c[201] = 50;   // quality limit %
  c[202] = 150;
  for (int k = 0; k < 5; ++k) {
    c[208 + k] = 10 * (k + 1);  // multi-point reference values
    c[213 + k] = 55;            // qualities D, Q, V
    c[218 + k] = 60;
    c[223 + k] = 65;
    c[278 + 2 * k] = 100 * (k + 1);  // expert velocity points (pairs, low words)
    c[288 + k] = 1000 * (k + 1);     // expert density points
    c[316 + k] = 40 * (k + 1);       // current-input correction points 4.0..20.0 mA
    c[321 + k] = 100;                // their factors
  }
  c[273] = 500;
  c[313] = 10000;                   // bulk density 1000.0 kg/m3 (low word)
  c[335] = c[336] = c[337] = 800;   // DAC at 4 mA
  c[338] = c[339] = c[340] = 4000;  // DAC at 20 mA
  return c;
}

}  // namespace

const std::array<std::int32_t, param_count> param_defaults = make_param_defaults();
const std::array<std::int32_t, calib_count> calib_defaults = make_calib_defaults();

}  // namespace image
