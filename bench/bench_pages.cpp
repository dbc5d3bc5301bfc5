// Times the layout adaptation followed by the full refresh of the main window for a full register
// image, on the Qt backend (offscreen) and on the headless backend (the model's own share).
//   ./bench_pages [rounds]                     the two medians
//   ./bench_pages --screenshots [folder]        pictures after a refresh for types 0, 3, 5 and 8
//                                               (default docs/screenshots)

#include <QApplication>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/granix_cfg/program.h"
#include "app/main_form/language.h"
#include "app/main_form/main_form.h"
#include "core/image/defaults.h"
#include "core/image/encodings.h"
#include "core/image/shared.h"
#include "core/vkd_messages/lang_main.h"
#include "platform/forms/forms.h"
#include "qt/qt_backend.h"
#include "support/headless.h"
#include "tools/shots.h"

using namespace forms;
using main_form::Main_Form;

namespace {

void set_float(image::reg_image& regs, int index, float x) {
  const auto bits = std::bit_cast<std::uint32_t>(x);
  regs[index] = static_cast<std::int16_t>(bits & 0xFFFF);
  regs[index + 1] = static_cast<std::int16_t>(bits >> 16);
}

// The default image with a value in every register the pages show, varied by seed so that every
// refresh changes every control.
void fill_image(int seed, int type) {
  image::reset_shared_data();
  image::decimal_sep = ",";
  std::copy(image::param_defaults.begin(), image::param_defaults.end(), image::param_regs.begin());
  std::copy(image::calib_defaults.begin(), image::calib_defaults.end(), image::calib_regs.begin());
  for (int i = 0; i < 125; ++i) image::live_regs[i] = (i * 37 + seed * 11) % 1000;
  image::fw_version() = 630;
  for (int i = 58; i <= 60; ++i)
    image::live_regs[i] = ('A' << 8) | ('0' + i - 57);  // revisions A1..A3
  for (int reg : {2015, 2016, 2017, 2022, 2026, 2027, 2030, 2031, 2032, 2036, 2037, 2039, 2040,
                  2051, 2052, 2053, 2054, 2055, 2056, 2058, 2059, 2063, 2065, 2068, 2069})
    image::P(reg) = (reg * 7 + seed * 13) % 2000;
  for (int reg = 3006; reg <= 3340; ++reg)
    if (reg < 3189 || reg > 3202) image::C(reg) = (reg * 5 + seed * 17) % 3000;
  // Raw values as floats, qualities around the q-limit of 50 %.
  for (int k = 0; k < 60; ++k) set_float(image::calib_regs, 66 + 2 * k, 0.25f * k + 0.01f * seed);
  for (int k = 0; k < 15; ++k) set_float(image::calib_regs, 228 + 2 * k, 1.5f + 0.5f * k);
  for (int k = 0; k < 10; ++k) set_float(image::calib_regs, 293 + 2 * k, 100.0f + 12.5f * k);
  set_float(image::calib_regs, 274, 1.25f);
  set_float(image::calib_regs, 276, 2345.5f);
  set_float(image::live_regs, 106, 0.75f);
  set_float(image::live_regs, 111, 0.5f);
  for (int k = 0; k < 5; ++k) {
    image::C(3213 + k) = 60 + 5 * k;
    image::C(3218 + k) = 35 + 10 * k;
    image::C(3223 + k) = 70 - 10 * k;
  }
  image::P(2014) = 1 + seed % 3;
  image::C(3002) = 5;
  image::C(3194) = 5;
  image::C(3201) = 50;
  image::C(3192) = type;
  image::regs_from_text(0, 2, "t");
  image::regs_from_text(2, 5, seed % 2 ? "FT-0815" : "LINE 2");
  image::regs_from_text(18, 3, "m3/h");
  image::P(2041) = 2;
  image::port_open = true;
  image::params_valid = true;
}

struct Times {
  double median_ms;
  double events_ms;  // Qt's own painting afterwards, median
};

// Adapt and refresh for alternating images of types 0 and 5; only the two calls are timed, the
// event processing that follows is timed apart.
Times measure(int rounds, bool qt) {
  using clock = std::chrono::steady_clock;
  std::vector<double> calls, events;
  for (int r = 0; r < rounds; ++r) {
    fill_image(r, r % 2 ? 5 : 0);
    const auto t0 = clock::now();
    Main_Form->adapt_form();
    Main_Form->show_params();
    const auto t1 = clock::now();
    if (qt) shots::settle();
    const auto t2 = clock::now();
    calls.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    events.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  return {median(calls), median(events)};
}

// The language routine alone, the first step of the refresh.
double measure_texts(int rounds) {
  using clock = std::chrono::steady_clock;
  std::vector<double> v;
  for (int r = 0; r < rounds; ++r) {
    const auto t0 = clock::now();
    vkd_messages::set_lang_main(*main_form::Main_Form, main_form::language);
    v.push_back(std::chrono::duration<double, std::milli>(clock::now() - t0).count());
  }
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

int screenshots(const std::string& dir) {
  bool ok = true;
  for (int type : {0, 3, 5, 8}) {
    fill_image(1, type);
    // Type 5 with the multi-point table and a reference sensor.
    if (type == 5) {
      image::C(3193) = 0;
      image::C(3196) = 1;
    }
    Main_Form->adapt_form();
    Main_Form->show_params();
    TTabSheet* calib = type == 5 ? Main_Form->tab_calib_Brontf : Main_Form->tab_calib_sep;
    for (TTabSheet* page : {Main_Form->TabSheet1, calib, Main_Form->tab_service}) {
      Main_Form->pagecontrol1->set_active_page(page);
      if (page == Main_Form->tab_service)
        Main_Form->pg_service->set_active_page(type == 5 ? Main_Form->tab_sens_stat_brontf
                                                         : Main_Form->tab_sens_stat_std);
      const std::string path =
          dir + "/refresh-type" + std::to_string(type) + "-" + page->name() + ".png";
      ok = shots::window(*Main_Form, path) && ok;
    }
  }
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  const bool want_shots = argc > 1 && std::string(argv[1]) == "--screenshots";
  const int rounds = !want_shots && argc > 1 ? std::max(3, std::atoi(argv[1])) : 200;

  // The main window is handed a link; it outlives the window.
  static serial_if::link link;
  Application().set_backend(std::make_unique<qtui::QtBackend>());
  granix_cfg::create_main_window(link);
  Main_Form->show();
  shots::settle();
  if (want_shots) {
    const int rc = screenshots(argc > 2 ? argv[2] : "docs/screenshots");
    Application().set_backend(nullptr);
    return rc;
  }
  measure(10, true);  // warm-up
  const Times qt = measure(rounds, true);
  Application().set_backend(nullptr);

  headless::HeadlessApp headless_app;
  granix_cfg::create_main_window(link);
  measure(10, false);
  const Times model = measure(rounds, false);
  const double texts = measure_texts(rounds);

  std::printf("adapt_form + show_params, full image, %d rounds, median:\n", rounds);
  std::printf("  Qt backend (offscreen): %.3f ms, then %.3f ms of Qt event processing\n",
              qt.median_ms, qt.events_ms);
  std::printf("  headless model alone:   %.3f ms (%.0f %% of the Qt figure)\n", model.median_ms,
              100.0 * model.median_ms / qt.median_ms);
  std::printf("    of which the texts of the language (set_lang_main): %.3f ms\n", texts);
  return 0;
}
