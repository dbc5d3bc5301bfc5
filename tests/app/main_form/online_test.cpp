/*
 * Runs the live view of the main window against a simulated unit and a clock the tests advance by
 * hand. connect() prepares the unit and then starts the program; open() clicks the online command
 * and runs a callback while the modal window is up, so expectations after it see the closed
 * window. From there each clock step lets the window's timer poll the unit, refresh its panels
 * and, with the logger box ticked, append a row to the day's file. The tests compare three sides:
 * the unit's registers and recorded requests, the program's global register images, and the
 * captions and log text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/brontf_online/brontf_online.h"
#include "app/live/live_tick.h"
#include "app/main_form/language.h"
#include "app/main_form/main_form.h"
#include "app/vkd_online3/vkd_online3.h"
#include "core/dp_util/datalog.h"
#include "core/image/encodings.h"
#include "core/image/shared.h"
#include "support/program_fixture.h"
#include "support/scratch.h"

using namespace dp_util;
using namespace image;
using brontf_online::Brontf_Online;
using forms::TForm;
using main_form::Main_Form;
using vkd_online3::VKD_Online3;

namespace {

using controls = std::vector<forms::TControl*>;

// Clock step between two polls: advancing by kTick - 1 after opening brings no read, and one more
// brings exactly one.
constexpr int kTick = 950;
// The fixed clock of connect() as the logger prints it. That clock does not move with
// user.advance, so rows of different ticks carry the same stamp.
const char* const kStamp = "15.03.2019;09:30:00";

// Shared fixture for both live windows: type 6 opens Brontf_Online, type 0 opens VKD_Online3.
// Expected values are read back from the simulated unit, not from the program.
class LiveView : public support::ProgramTest {
 protected:
  // log_clock is a global, so the fixed time set by connect() would otherwise leak into tests that
  // run later in the same process.
  ~LiveView() override { log_clock = nullptr; }

  // A unit of the sensor type linked as COM 1, the program started on it.
  sim::Unit& connect(int type, const std::function<void(sim::Unit&)>& prepare = {}) {
    // The unit exists and is prepared before the program starts. Whatever a test writes to
    // param_regs or calib_regs after connect() is therefore a change on the program's side alone.
    sim::Unit& u = start_unit();
    // Types above 10, such as the 11 in LiveGroups, go straight into register 3192 instead of
    // through set_sensor_type.
    if (type <= 10)
      u.set_sensor_type(type);
    else
      u.set_reg(3192, static_cast<std::uint16_t>(type));
    if (prepare) prepare(u);
    start_program();
    // std::tm counts years from 1900 and months from 0, so 119, 2 and 15 are 15 March 2019, the
    // date in kStamp.
    std::tm t{};
    t.tm_year = 119, t.tm_mon = 2, t.tm_mday = 15, t.tm_hour = 9, t.tm_min = 30;
    log_clock = [t] { return t; };
    // The logger puts the date between stem and extension: live.csv becomes live_190315.csv, the
    // name log_text() reads.
    log_file_name = (dir.path() / "live.csv").string();
    return u;
  }
  // Opens the live view; inside runs while its window is shown.
  void open(const std::function<void(TForm&)>& inside) {
    // The callback must be registered before the click, because the click itself runs the modal
    // window and returns once that has closed.
    user.on_modal(inside);
    user.click(*Main_Form->cmd_online);
  }
  // Counts the block reads a poll makes: function 3 for 125 registers from 1000. The opening read
  // asks for the same block, so tests compare differences and not absolute counts.
  int live_reads() const {
    const auto rq = unit->requests();
    return static_cast<int>(std::count_if(rq.begin(), rq.end(), [](const sim::Request& r) {
      return r.function == 3 && r.start == 1000 && r.count == 125;
    }));
  }
  std::string log_text() const { return support::slurp(dir.path() / "live_190315.csv"); }
  // The lines of the day's file after its header.
  std::vector<std::string> log_rows() const {
    // Each row lies between two line ends, the first of them closing the header.
    // "H\r\nA\r\n\r\nB\r\n" gives "A", "" and "B": empty lines are kept, while a last line without
    // its line end is dropped.
    std::vector<std::string> rows;
    const std::string text = log_text();
    std::size_t at = text.find("\r\n");
    while (at != std::string::npos) {
      const std::size_t next = text.find("\r\n", at + 2);
      if (next == std::string::npos) break;
      rows.push_back(text.substr(at + 2, next - at - 2));
      at = next;
    }
    return rows;
  }
  // The total spans two registers, low word first: 1 in 1049 and 1 in 1050 make 65537, and 0xFFFF
  // in both makes -1. The high word is widened to unsigned before the shift, since a promoted int
  // would overflow from 0x8000 on.
  std::int32_t unit_total() const {
    return static_cast<std::int32_t>(unit->reg(1049) | static_cast<std::uint32_t>(unit->reg(1050))
                                                           << 16);
  }
};

// Opening replaces the program's register image with the unit's content but leaves the main
// window's layout alone. It also writes nothing to 2034, which still holds 1 at the end.
TEST_F(LiveView, OpeningReadsTheWholeUnitWithoutBoxClearOrLayout) {
  connect(0, [](sim::Unit& u) {
    u.set_reg(2034, 1);  // init screen on in the unit
    u.set_reg(2016, 4321);
  });
  // param_regs[i] mirrors register 2000 + i, so the opening read must overwrite this 17 with the
  // 4321 set in 2016.
  param_regs[16] = 17;  // an edit not programmed into the unit
  ASSERT_FALSE(Main_Form->cmd_write->enabled());
  // Proves that the callback ran; without it, a window that failed to open would skip the
  // expectations inside unnoticed.
  bool shown = false;
  open([&](TForm& f) {
    shown = true;
    EXPECT_EQ(&f, VKD_Online3);
    EXPECT_TRUE(user.boxes().empty());
    EXPECT_TRUE(params_valid);
    EXPECT_EQ(param_regs[16], 4321);
    EXPECT_EQ(param_regs[34], 1);
    EXPECT_TRUE(Main_Form->chk_init_scr->checked());
    // The layout was not adapted: the write command stays as the start left it.
    EXPECT_FALSE(Main_Form->cmd_write->enabled());
    EXPECT_TRUE(VKD_Online3->Timer1->enabled());
    EXPECT_EQ(app.backend.cursor_changes.back(), forms::TCursor::crDefault);
    EXPECT_EQ(VKD_Online3->stb_status->panel_text(0), "Datalogger: OFF");
    user.click(*VKD_Online3->BitBtn1);
  });
  EXPECT_TRUE(shown);
  EXPECT_FALSE(VKD_Online3->Timer1->enabled());
  EXPECT_FALSE(VKD_Online3->visible());
  EXPECT_EQ(unit->reg(2034), 1);
  EXPECT_EQ(app.backend.cursor_changes.back(), forms::TCursor::crDefault);
}

TEST_F(LiveView, FailedReadOpensNoWindow) {
  sim::Unit& u = connect(0);
  // Hits function 3 from register 1000, the live block of the opening read. The failure has to
  // surface as a box and leave the timer off and the cursor restored.
  u.add_fault({sim::Fault::bad_crc_first, -1, 3, 1000});
  user.click(*Main_Form->cmd_online);  // a window shown would fail: no script handles it
  EXPECT_FALSE(user.boxes().empty());
  EXPECT_FALSE(VKD_Online3->Timer1->enabled());
  EXPECT_EQ(app.backend.cursor_changes.back(), forms::TCursor::crDefault);
}

// One sensor type with the groups of controls expected to be visible. The type and the flag
// together name the case, so that pair must stay unique in the list below.
struct GroupCase {
  int type;
  bool ac_input_and_cal_mode;  // 2042 = 2 (auto-calibration) and 3191 = 1
  bool total, temperature, filtered, ac, raw_avg;
};

// Found by googletest through the argument's namespace and used by PrintToStringParamName as the
// test name, so it may yield letters, digits and underscores alone: {0, true, ...} becomes
// Type0_AutoCal1.
void PrintTo(const GroupCase& c, std::ostream* os) {
  *os << "Type" << c.type << "_AutoCal" << c.ac_input_and_cal_mode;
}

class LiveGroups : public LiveView, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(LiveGroups, RowsOfTheStandardWindowBySensorType) {
  const GroupCase c = GetParam();
  connect(c.type, [&](sim::Unit& u) {
    // One flag drives both registers. For type 0 it decides the ac group and the raw average row,
    // while type 4 shows the raw average without it and type 2 has no ac group even with it.
    u.set_reg(2042, c.ac_input_and_cal_mode ? 2 : 0);
    u.set_reg(3191, c.ac_input_and_cal_mode ? 1 : 0);
  });
  open([&](TForm& f) {
    ASSERT_EQ(&f, VKD_Online3);
    auto& w = *VKD_Online3;
    // The named vector converts labels, panels and buttons to their common base pointer; a bare
    // brace list of mixed pointer types would not deduce. The reset button BitBtn2 comes and goes
    // with the total.
    for (forms::TControl* x : controls{w.lbl_total, w.pnl_total, w.lbl_unit_total, w.BitBtn2})
      EXPECT_EQ(x->visible(), c.total) << x->name();
    for (forms::TControl* x : controls{w.Label3, w.Label2, w.pnl_temp_1, w.pnl_temp_3})
      EXPECT_EQ(x->visible(), c.temperature) << x->name();
    for (forms::TControl* x : controls{w.Label5, w.pnl_raw_filt_1, w.pnl_raw_filt_3})
      EXPECT_EQ(x->visible(), c.filtered) << x->name();
    EXPECT_EQ(w.grp_ac->visible(), c.ac);
    EXPECT_EQ(w.lbl_raw_avg->visible(), c.raw_avg);
    EXPECT_EQ(w.pnl_raw_avg->visible(), c.raw_avg);
    EXPECT_EQ(w.lbl_unit->caption(), Main_Form->lbl_unit_ma->caption());
    EXPECT_EQ(w.lbl_ac_unit->caption(), Main_Form->lbl_unit_ma->caption());
    EXPECT_EQ(w.lbl_unit_total->caption(), "[" + Main_Form->txt_unit_p->text() + "]");
  });
}

INSTANTIATE_TEST_SUITE_P(Types, LiveGroups,
                         ::testing::Values(GroupCase{0, true, true, true, true, true, true},
                                           GroupCase{0, false, true, true, true, false, false},
                                           GroupCase{1, true, true, false, true, true, true},
                                           GroupCase{2, true, false, false, true, false, true},
                                           GroupCase{3, true, false, true, false, false, false},
                                           GroupCase{4, false, false, true, false, false, true},
                                           GroupCase{7, true, true, true, true, false, false},
                                           GroupCase{8, true, false, true, true, false, true},
                                           GroupCase{10, false, false, true, true, false, false},
                                           // Unknown types are laid out as Granix.
                                           GroupCase{11, true, true, true, true, true, true},
                                           GroupCase{11, false, true, true, true, false, false}),
                         ::testing::PrintToStringParamName());

// A sensor type, the alarm type for register 2028 and whether the noise row is expected.
struct NoiseCase {
  int type;
  int alarm;
  bool shown;
};

void PrintTo(const NoiseCase& c, std::ostream* os) {
  *os << "Type" << c.type << "_Alarm" << c.alarm;
}

class NoiseRow : public LiveView, public ::testing::WithParamInterface<NoiseCase> {};

TEST_P(NoiseRow, ShownForNoFlowAlarmsOfTheTypesThatMeasureIt) {
  const NoiseCase c = GetParam();
  connect(c.type, [&](sim::Unit& u) { u.set_reg(2028, static_cast<std::uint16_t>(c.alarm)); });
  open([&](TForm& f) {
    // The type decides which window opens, and each has its own noise controls, so the test
    // branches on the form it is handed.
    if (&f == Brontf_Online) {
      EXPECT_EQ(Brontf_Online->lbl_noise->visible(), c.shown);
      EXPECT_EQ(Brontf_Online->pnl_noise->visible(), c.shown);
    } else {
      for (forms::TControl* x : controls{VKD_Online3->lbl_noise, VKD_Online3->pnl_noise_1,
                                         VKD_Online3->pnl_noise_2, VKD_Online3->pnl_noise_3})
        EXPECT_EQ(x->visible(), c.shown) << x->name();
    }
  });
}

// Type 8 shows the row for alarms 3 and 4, type 5 for 3 but not for 4. Types 0, 9 and 10 hide it
// even with an alarm value that shows it elsewhere.
INSTANTIATE_TEST_SUITE_P(Types, NoiseRow,
                         ::testing::Values(NoiseCase{8, 3, true}, NoiseCase{8, 4, true},
                                           NoiseCase{8, 2, false}, NoiseCase{9, 4, false},
                                           NoiseCase{10, 3, false}, NoiseCase{0, 3, false},
                                           NoiseCase{5, 3, true}, NoiseCase{5, 4, false},
                                           NoiseCase{6, 3, true}),
                         ::testing::PrintToStringParamName());

// Expected captions for a type and language. raw_avg is compared for the standard window alone, so
// the cases of types 5 and 6 leave it empty.
struct OpeningTextCase {
  int type;
  int language;
  const char* measured;  // label4 / Label4
  const char* raw_avg;   // lbl_raw_avg of the standard window
};

void PrintTo(const OpeningTextCase& c, std::ostream* os) {
  *os << "Type" << c.type << "_Language" << c.language;
}

class OpeningTexts : public LiveView, public ::testing::WithParamInterface<OpeningTextCase> {};

TEST_P(OpeningTexts, WindowOpensInTheLanguageInForce) {
  const OpeningTextCase c = GetParam();
  connect(c.type);
  // Set directly after the program has started, without going through the main window's controls,
  // so the live window has to apply the language as it opens.
  main_form::language = c.language;
  open([&](TForm& f) {
    if (&f == Brontf_Online) {
      EXPECT_EQ(Brontf_Online->label4->caption(), c.measured);
    } else {
      EXPECT_EQ(VKD_Online3->Label4->caption(), c.measured);
      EXPECT_EQ(VKD_Online3->lbl_raw_avg->caption(), c.raw_avg);
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Cases, OpeningTexts,
                         ::testing::Values(OpeningTextCase{4, 2, "Mesure", "Valeur réelle (S1/S2)"},
                                           OpeningTextCase{0, 1, "Measured value",
                                                           "Raw value (Avg.)"},
                                           OpeningTextCase{6, 1, "Measured value", ""},
                                           OpeningTextCase{5, 2, "Mesure", ""}),
                         ::testing::PrintToStringParamName());

// The parameter is the value of register 3193: 2 is the single method, while 0 and 1 keep the
// flow-rate row.
class BrontfMethod : public LiveView, public ::testing::WithParamInterface<int> {};

TEST_P(BrontfMethod, SingleMethodShowsTheCalibratedColumnInsteadOfTheFlowRateRow) {
  const int method = GetParam();
  connect(6, [&](sim::Unit& u) { u.set_reg(3193, static_cast<std::uint16_t>(method)); });
  // A leftover text from before the opening, which must be gone once the window shows.
  Brontf_Online->lbl_err_s->set_caption("S:old");
  open([&](TForm& f) {
    ASSERT_EQ(&f, Brontf_Online);
    auto& w = *Brontf_Online;
    const bool single = method == 2;
    for (forms::TControl* x : controls{w.lbl_volume, w.pnl_raw_2, w.pnl_q_2, w.Label10})
      EXPECT_EQ(x->visible(), !single) << x->name();
    for (forms::TControl* x : controls{w.lbl_calib, w.pnl_calib_1, w.pnl_calib_3})
      EXPECT_EQ(x->visible(), single) << x->name();
    // The rows below the flow-rate row close up over it and stand one pitch apart.
    const int pitch = w.pnl_raw_2->top() - w.pnl_raw_1->top();
    // With pnl_raw_1 at 100 and pnl_raw_2 at 130 the pitch is 30. The speed row then stands at 130
    // for the single method, in the place of the hidden row, and at 160 otherwise; temperature and
    // noise follow 30 and 60 lower.
    const int speed_row = single ? w.pnl_raw_2->top() : w.pnl_raw_2->top() + pitch;
    for (forms::TControl* x : controls{w.pnl_raw_3, w.pnl_q_3, w.pnl_calib_3})
      EXPECT_EQ(x->top(), speed_row) << x->name();
    // The speed label has to move with its panels: its offset to them must equal that of the
    // density label in the first row, which serves as the reference.
    EXPECT_EQ(w.lbl_speed->top() - w.pnl_raw_3->top(), w.lbl_dens->top() - w.pnl_raw_1->top());
    EXPECT_EQ(w.pnl_temp->top(), speed_row + pitch);
    EXPECT_EQ(w.pnl_noise->top(), speed_row + 2 * pitch);
    EXPECT_EQ(w.lbl_err_p->top(), w.lbl_err_1->top());
    EXPECT_EQ(w.lbl_err_s->caption(), "");
    EXPECT_EQ(w.lbl_unit->caption(), Main_Form->lbl_unit_ma->caption());
    EXPECT_EQ(w.lbl_unit_total->caption(), "[" + Main_Form->txt_unit_p->text() + "]");
    EXPECT_TRUE(w.Timer1->enabled());
  });
  EXPECT_FALSE(Brontf_Online->Timer1->enabled());
}

INSTANTIATE_TEST_SUITE_P(Methods, BrontfMethod, ::testing::Values(0, 1, 2),
                         ::testing::PrintToStringParamName());

TEST_F(LiveView, PollsUpdateTheWindowOnTheClock) {
  connect(0);
  open([&](TForm&) {
    auto& w = *VKD_Online3;
    const int before = live_reads();  // the opening read of the whole unit included
    // One step short of the interval nothing may happen. The total stays blank although the
    // opening read already fetched it, because the panels are filled by a poll.
    user.advance(kTick - 1);
    EXPECT_EQ(live_reads(), before);
    EXPECT_EQ(w.pnl_total->caption(), "");
    user.advance(1);
    ASSERT_EQ(live_reads(), before + 1);
    const auto rq = unit->requests();
    EXPECT_EQ(rq.back().start, 3005);  // the sensors in use follow the unit
    EXPECT_EQ(rq.back().count, 1);
    // The low two bits of param_regs[14] give the scale, 0 to 3, that format_scaled gets for both
    // the total and the main value.
    const int d = param_regs[14] & 3;
    EXPECT_EQ(w.pnl_total->caption(), format_scaled(unit_total(), d) + "  ");
    // The main value is a signed 16-bit register: 65535 has to show as -1, hence the cast before
    // formatting.
    EXPECT_EQ(w.pnl_main->caption(),
              format_scaled(static_cast<std::int16_t>(unit->reg(1033)), d) + "  ");
    EXPECT_NE(w.pnl_raw_1->caption(), "");
    EXPECT_EQ(w.stb_status->panel_text(0), "Schnittstellenstatus: Verbunden");
    const std::string first = w.pnl_total->caption();
    user.advance(kTick);
    EXPECT_EQ(live_reads(), before + 2);
    // Relies on the simulated unit's total moving on between two polls; a constant total could not
    // show that the panel was refreshed.
    EXPECT_NE(w.pnl_total->caption(), first);
    EXPECT_EQ(w.pnl_total->caption(), format_scaled(unit_total(), d) + "  ");
    user.click(*w.BitBtn1);
  });
  // The timer is off once the window has closed.
  const int after = live_reads();
  // Ten intervals after closing, a timer still running would have added reads.
  user.advance(10 * kTick);
  EXPECT_EQ(live_reads(), after);
}

TEST_F(LiveView, FailedPollShowsTheLostConnectionAndRecovers) {
  connect(0);
  open([&](TForm&) {
    auto& w = *VKD_Online3;
    user.advance(kTick);
    const std::string total = w.pnl_total->caption();
    ASSERT_NE(total, "");
    // Spoils a single poll. The window must keep its last values, report the loss in the red
    // status bar and open no box, since a box would come up again with each failing tick.
    unit->add_fault({sim::Fault::bad_crc_second, 1, 3, 1000});
    user.advance(kTick);
    EXPECT_EQ(w.stb_status->panel_text(0), "Schnittstellenstatus: Keine Verbindung!");
    EXPECT_EQ(w.stb_status->color(), forms::clRed);
    EXPECT_EQ(w.pnl_total->caption(), total);
    EXPECT_TRUE(user.boxes().empty());

    // Only the read of 3005 fails: the live words are new, the panels are not.
    unit->add_fault({sim::Fault::bad_crc_first, 1, 3, 3005});
    user.advance(kTick);
    EXPECT_EQ(w.stb_status->panel_text(0), "Schnittstellenstatus: Keine Verbindung!");
    EXPECT_EQ(w.pnl_total->caption(), total);
    // live_regs index 49 is register 1049. The new total is already in memory while the panel
    // shows the old one, so panels are refreshed only after both reads of a poll succeed.
    EXPECT_EQ(get_live32(49), unit_total());

    user.advance(kTick);
    EXPECT_EQ(w.stb_status->panel_text(0), "Schnittstellenstatus: Verbunden");
    EXPECT_EQ(w.stb_status->color(), forms::clBtnFace);
    EXPECT_NE(w.pnl_total->caption(), total);
    EXPECT_TRUE(user.boxes().empty());
  });
}

TEST_F(LiveView, BrontfPollFailureKeepsThePanelsAndConstants) {
  // Register 3195 is calib_regs[195] in the program and feeds the kx caption.
  connect(5, [](sim::Unit& u) { u.set_reg(3195, 250); });
  main_form::language = 1;
  open([&](TForm&) {
    auto& w = *Brontf_Online;
    user.advance(kTick);
    EXPECT_EQ(w.stb_status->panel_text(0), "Interface status: Connected");
    EXPECT_EQ(w.lbl_kx->caption(), "kx   " + format_scaled(250, 2));
    const std::string total = w.pnl_total->caption();
    unit->add_fault({sim::Fault::bad_crc_first, 1, 3, 1000});
    // Changes the program's copy during the failed poll. If that poll still redrew the constants,
    // kx would show 999 instead of 250.
    calib_regs[195] = 999;
    user.advance(kTick);
    EXPECT_EQ(w.stb_status->panel_text(0), "Interface status: No Connection!");
    EXPECT_EQ(w.stb_status->color(), forms::clRed);
    EXPECT_EQ(w.pnl_total->caption(), total);
    EXPECT_EQ(w.lbl_kx->caption(), "kx   " + format_scaled(250, 2));
  });
}

// An index into the rate list and the number of ticks it puts between two rows.
struct RateCase {
  int rate_index;
  int period;
};

void PrintTo(const RateCase& c, std::ostream* os) {
  *os << "Index" << c.rate_index << "_Every" << c.period;
}

class LogRate : public LiveView, public ::testing::WithParamInterface<RateCase> {};

TEST_P(LogRate, RowsFollowEveryPeriodFromTheTickAfterTheBoxWasTicked) {
  connect(0);
  log_rate_index = GetParam().rate_index;
  const int p = GetParam().period;
  open([&](TForm&) {
    auto& w = *VKD_Online3;
    user.advance(5 * kTick);  // the countdown runs down to 0 while nothing is logged
    user.click(*w.chk_datalogger);
    // The first tick after ticking the box writes a row at once. For a period of 3 that is tick 1;
    // ticks 2 and 3 write nothing, and rows follow at ticks 4 and 7.
    user.advance(kTick);
    EXPECT_EQ(log_rows().size(), 1u);
    user.advance(static_cast<std::uint64_t>(p - 1) * kTick);
    EXPECT_EQ(log_rows().size(), 1u);
    user.advance(kTick);
    EXPECT_EQ(log_rows().size(), 2u);
    user.advance(static_cast<std::uint64_t>(p) * kTick);
    EXPECT_EQ(log_rows().size(), 3u);
  });
  const std::string text = log_text();
  // The header comes first and no empty line follows it.
  EXPECT_EQ(text.substr(0, text.find("\r\n")).substr(0, 36),
            "Datum;Uhrzeit;Messwert;Total;Fehler;");
  for (const std::string& row : log_rows()) {
    // The stamp has 19 characters, so the first 20 include the separator before the measured
    // value.
    EXPECT_EQ(row.substr(0, 20), std::string(kStamp) + ";") << row;
    EXPECT_EQ(std::count(row.begin(), row.end(), ';'), 19) << row;  // 20 columns of type 0
  }
}

INSTANTIATE_TEST_SUITE_P(Rates, LogRate,
                         ::testing::Values(RateCase{0, 1}, RateCase{1, 3}, RateCase{3, 12},
                                           RateCase{6, 240}),
                         ::testing::PrintToStringParamName());

// The rate list's captions and the ticks until the next row; "10 /Std" and "5 /Std" are 240 and 480
// ticks.
TEST_F(LiveView, EachRateOfTheListWaitsItsTicksAfterARow) {
  connect(0);
  const std::pair<const char*, int> rates[] = {{"1/s", 1},       {"20 /Min", 3},  {"10 /Min", 6},
                                               {"5 /Min", 12},   {"1 /Min", 60},  {"20 /Std", 180},
                                               {"10 /Std", 240}, {"5 /Std", 480}, {"1 /Std", 3600}};
  // Each new run of the logger begins with an empty line; only stamped lines are rows.
  const auto data_rows = [&] {
    const auto rows = log_rows();
    return std::count_if(rows.begin(), rows.end(),
                         [](const std::string& r) { return r.starts_with(kStamp); });
  };
  for (const auto& [caption, ticks] : rates) {
    user.pick(*Main_Form->cmb_srate, caption);
    open([&](TForm&) {
      // The showings append to the same day's file, so the rows are counted anew before each run
      // and only the increase is checked.
      const auto rows = data_rows();
      user.click(*VKD_Online3->chk_datalogger);
      // One tick and no more: the countdown is loaded with the row and runs down on later ticks,
      // so it still holds the full period here.
      user.advance(kTick);
      EXPECT_EQ(data_rows(), rows + 1) << caption;
      EXPECT_EQ(log_countdown, ticks) << caption;
    });
  }
}

// With a period of 3, the failed tick 1 writes the placeholder and restarts the countdown, ticks 2
// and 3 write nothing, and tick 4 writes a complete row.
TEST_F(LiveView, FailedPollLogsAPlaceholderRowAndTheCountdownRestarts) {
  connect(0);
  log_rate_index = 1;  // every 3 ticks
  open([&](TForm&) {
    user.click(*VKD_Online3->chk_datalogger);
    unit->add_fault({sim::Fault::bad_crc_first, 1, 3, 1000});
    user.advance(kTick);
    user.advance(2 * kTick);
    ASSERT_EQ(log_rows().size(), 1u);
    user.advance(kTick);
  });
  const auto rows = log_rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], std::string(kStamp) + empty_log_fields(10));
  EXPECT_EQ(std::count(rows[1].begin(), rows[1].end(), ';'), 19);
}

// Date, time and eight dashes make the ten fields, fewer than the 18 columns of a good row from
// the same window. Both rows come on successive ticks, so the test relies on the start rate of one
// row per tick.
TEST_F(LiveView, BrontfPlaceholderRowHasTenFields) {
  connect(5);
  open([&](TForm&) {
    user.click(*Brontf_Online->chk_datalogger);
    user.advance(kTick);
    unit->add_fault({sim::Fault::bad_crc_first, 1, 3, 1000});
    user.advance(kTick);
  });
  const auto rows = log_rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(std::count(rows[0].begin(), rows[0].end(), ';'), 17);  // 18 columns
  EXPECT_EQ(rows[1], std::string(kStamp) + ";-----;-----;-----;-----;-----;-----;-----;-----");
}

TEST_F(LiveView, TickingAgainStartsANewRunAfterAnEmptyLine) {
  connect(3);
  open([&](TForm&) {
    auto& w = *VKD_Online3;
    user.click(*w.chk_datalogger);
    user.advance(kTick);
    // Unticks the box. The three ticks that follow must add nothing, which the total of three
    // lines at the end confirms: a row, the empty line and a row.
    user.click(*w.chk_datalogger);
    user.advance(3 * kTick);
    user.click(*w.chk_datalogger);
    user.advance(kTick);
  });
  const auto rows = log_rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].substr(0, 19), kStamp);
  EXPECT_EQ(rows[1], "");
  EXPECT_EQ(rows[2].substr(0, 19), kStamp);
}

TEST_F(LiveView, RowThatCannotBeWrittenSwitchesTheLoggerOffAndTicksWaitForTheBox) {
  connect(0);
  // The folder does not exist, so the first row cannot be written and the box appears.
  log_file_name = (dir.path() / "no-such-folder" / "live.csv").string();
  log_rate_index = 3;  // 12 ticks
  open([&](TForm&) {
    auto& w = *VKD_Online3;
    user.click(*w.chk_datalogger);
    // Start values that neither expectation accepts, so the test fails if the answer callback
    // never runs.
    int reads_in_box = -1;
    int countdown_in_box = -1;
    user.answer(forms::mrOk, [&] {
      // The tick that shows this box still runs: later ticks return at once.
      const int reads = live_reads();
      // Advances the clock from inside the open box, which fires the timer while the tick that
      // raised the box is still on the stack.
      user.advance(3 * kTick);
      reads_in_box = live_reads() - reads;
      countdown_in_box = log_countdown;
    });
    user.advance(kTick);
    EXPECT_EQ(reads_in_box, 0);
    // The full period of 12 is already loaded when the box appears, and the three ticks that
    // returned early have not counted it down.
    EXPECT_EQ(countdown_in_box, 12);
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].kind, forms::MsgKind::Plain);
    EXPECT_FALSE(w.chk_datalogger->checked());
    // The guard is free again: the poll goes on, without further rows or boxes.
    const int reads = live_reads();
    // Twenty ticks exceed the period of 12, so a logger still switched on would have tried another
    // row and raised a second box.
    user.advance(20 * kTick);
    EXPECT_GT(live_reads(), reads);
    EXPECT_EQ(user.boxes().size(), 1u);
  });
}

// The parameter picks the way out: true for the window's button, false for its close box. The
// modal result alone differs between them.
class Closing : public LiveView, public ::testing::WithParamInterface<bool> {};

TEST_P(Closing, ButtonAndCloseBoxStopTheTimerAndTheLogger) {
  const bool by_button = GetParam();
  connect(0);
  open([&](TForm& f) {
    user.click(*VKD_Online3->chk_datalogger);
    user.advance(2 * kTick);
    // Forced to a nonzero value, so that the 0 after closing shows a reset and not a countdown
    // that had run out by itself.
    log_countdown = 1;
    if (by_button)
      user.click(*VKD_Online3->BitBtn1);
    else
      user.close(f);
  });
  EXPECT_EQ(VKD_Online3->modal_result(), by_button ? forms::mrOk : forms::mrCancel);
  EXPECT_FALSE(VKD_Online3->chk_datalogger->checked());
  EXPECT_FALSE(VKD_Online3->Timer1->enabled());
  EXPECT_EQ(log_countdown, 0);
  EXPECT_FALSE(VKD_Online3->visible());
}

INSTANTIATE_TEST_SUITE_P(Ways, Closing, ::testing::Bool(),
                         [](const auto& i) { return i.param ? "Button" : "CloseBox"; });

// The second showing makes no poll, so the text in its status bar can come from the first one
// alone.
TEST_F(LiveView, StatusStaysAcrossShowingsAndTheLoggerStartsOff) {
  connect(0);
  open([&](TForm&) { user.advance(kTick); });
  open([&](TForm&) {
    EXPECT_EQ(VKD_Online3->stb_status->panel_text(0), "Schnittstellenstatus: Verbunden");
    EXPECT_FALSE(VKD_Online3->chk_datalogger->checked());
  });
}

TEST_F(LiveView, ResetButtonClearsTheUnitsTotalAndThePollGoesOn) {
  connect(7);
  open([&](TForm&) {
    auto& w = *VKD_Online3;
    // Lets the total grow first; clearing a total of 0 would show nothing.
    user.advance(3 * kTick);
    ASSERT_NE(unit_total(), 0);
    // Empties the record so that the single request found after the click is the reset: function
    // 16 writing 1 to register 1087, with no read beside it.
    unit->clear_requests();
    user.click(*w.BitBtn2);
    const auto rq = unit->requests();
    ASSERT_EQ(rq.size(), 1u);
    EXPECT_EQ(rq[0].function, 16);
    EXPECT_EQ(rq[0].start, 1087);
    EXPECT_EQ(rq[0].values, std::vector<std::uint16_t>{1});
    EXPECT_EQ(live_regs[87], 1);
    EXPECT_TRUE(w.Timer1->enabled());
    user.advance(kTick);
    // The simulated unit counts on after the reset, so the next poll finds 1 and not 0.
    EXPECT_EQ(w.pnl_total->caption(), format_scaled(1, param_regs[14] & 3) + "  ");
  });
}

// The address picked on the main window is the one the opening read, the polls and the reset
// talk to: the unit answers at 17 only.
TEST_F(LiveView, AddressPickedOnTheMainWindowReachesThePollsAndTheReset) {
  connect(7, [](sim::Unit& u) { u.set_address(17); });
  // Picked before the window opens, because the opening read already needs the address; with
  // another one the unit would stay silent and no window would come up.
  user.pick(*Main_Form->cmb_addr, "17");
  open([&](TForm&) {
    auto& w = *VKD_Online3;
    user.advance(kTick);
    EXPECT_EQ(w.stb_status->panel_text(0), "Schnittstellenstatus: Verbunden");
    unit->clear_requests();
    user.click(*w.BitBtn2);
    const auto rq = unit->requests();
    ASSERT_EQ(rq.size(), 1u);
    EXPECT_EQ(rq[0].start, 1087);
    user.advance(kTick);
    EXPECT_EQ(w.pnl_total->caption(), format_scaled(1, param_regs[14] & 3) + "  ");
    user.click(*w.BitBtn1);
  });
  EXPECT_TRUE(user.boxes().empty());
}

}  // namespace
