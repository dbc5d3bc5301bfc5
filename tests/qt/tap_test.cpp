#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/granix_cfg/program.h"
#include "app/main_form/language.h"
#include "app/main_form/main_form.h"
#include "core/image/shared.h"
#include "core/serial_if/link.h"
#include "core/serial_if/port.h"
#include "core/vkd_messages/messages.h"
#include "qt/qt_backend.h"
#include "qt_user.h"
#include "raw_pty.h"
#include "sim_unit.h"
#include "support/program_fixture.h"

using namespace forms;
using main_form::Main_Form;
using vkd_messages::msg_table;

namespace {

QWidget* widget(const TControl& c) { return qtui::QtBackend::widget_of(c); }
QWindow* window_of(const TControl& c) { return widget(c)->window()->windowHandle(); }

TControl* control(TForm& f, const std::string& name) { return f.find_as<TControl>(name); }

// What came up in front while the queue ran, in order: the boxes with their texts, the file
// dialog, the program's own modal windows. Each is answered as the user answers it: a box with a
// tap on its accepting button, the file dialog with Cancel, a modal window with a tap on its button
// `leave` (or the Escape key).
class Front {
 public:
  explicit Front(std::string leave) : leave_(std::move(leave)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
    timer_.start(10);
  }
  std::vector<std::string> seen;
  // Runs once when the first box is up, before the box is answered on the next look.
  std::function<void()> first_box_up;

 private:
  void look() {
    if (QWidget* list = QApplication::activePopupWidget()) {
      seen.push_back("list");
      QTest::keyClick(list->windowHandle(), Qt::Key_Escape);
      return;
    }
    QWidget* top = QApplication::activeModalWidget();
    if (!top || !top->isVisible()) return;
    if (auto* box = qobject_cast<QMessageBox*>(top)) {
      if (first_box_up) {
        std::exchange(first_box_up, nullptr)();
        return;
      }
      if (box == answered_) return;  // the tap is on its way
      answered_ = box;
      seen.push_back("box: " + box->text().toStdString());
      for (QAbstractButton* b : box->buttons())
        if (box->buttonRole(b) == QMessageBox::AcceptRole) qt_user::tap_through_window(b);
      return;
    }
    if (auto* dlg = qobject_cast<QFileDialog*>(top)) {
      seen.push_back("file dialog");
      QMetaObject::invokeMethod(dlg, "reject", Qt::QueuedConnection);
      return;
    }
    TForm* f = Application().modal_form();
    if (!f || widget(*f) != top) return;
    if (seen.empty() || seen.back() != "window " + f->name()) seen.push_back("window " + f->name());
    if (leave_ == "Escape") {
      if (!tapped_) qt_user::key_tap_through_window(window_of(*f), Qt::Key_Escape);
      tapped_ = f;
      return;
    }
    auto* b = dynamic_cast<TButton*>(control(*f, leave_));
    if (!b) {
      ADD_FAILURE() << "no button " << leave_ << " on " << f->name();
      f->set_modal_result(mrCancel);
    } else if (b->effectively_enabled() && b != tapped_) {
      // Once, when the first poll has enabled it.
      tapped_ = b;
      qt_user::tap_through_window(*b);
    }
  }

  std::string leave_;  // a button's name, or "Escape" for the key
  QPointer<QMessageBox> answered_;
  const TControl* tapped_ = nullptr;
  QTimer timer_;
};

// The buttons drawn pressed in any window.
std::vector<std::string> buttons_down() {
  std::vector<std::string> down;
  for (QWidget* w : QApplication::allWidgets())
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isDown())
      down.push_back(b->objectName().toStdString());
  return down;
}

// Runs the queue until `done` holds, for a few seconds at most.
template <typename F>
void run_queue_until(F done) {
  QElapsedTimer since;
  since.start();
  while (!done() && since.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  // What the last event set off in its turn.
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// The range box of 1.7 (filter time, 0.1 to 999.9).
std::string filter_range_box() {
  const std::string& sep = image::decimal_sep;
  return "box: " + msg_table.msg_range_prefix + "0" + sep + "1" + msg_table.msg_range_and + "999" +
         sep + "9" + msg_table.msg_range_end;
}

struct TapCase {
  const char* what;
  const char* focus;   // the control the user clicked into first
  const char* typed;   // then typed over its text, every key's press and release together
  const char* target;  // the control tapped next
  std::vector<std::string> front;  // what comes up, in order
  const char* leave = "";          // the modal window's button tapped to leave it, or "Escape"
  std::vector<std::pair<int, int>> unit_regs = {};
  std::pair<int, int> stored = {-1, 0};  // a parameter register and the value the entry left
  // The press is held until the first box is up, and released while the box is in front, as the
  // user releases it to answer the box.
  bool held = false;
};

void PrintTo(const TapCase& c, std::ostream* os) { *os << c.what; }

const std::string kRead = "box: Parameter eingelesen.";
// Stands for the range box of 1.7, whose text is known once the windows exist.
const std::string kFilterRange = "range box of 1.7";

// The program's windows on a simulated unit at COM 1, the main window in front.
class QueuedInput : public ::testing::Test {
 protected:
  void start(const std::vector<std::pair<int, int>>& unit_regs) {
    image::reset_shared_data();
    main_form::language = 0;
    unit_ = std::make_unique<sim::Unit>();
    ASSERT_TRUE(unit_->start());
    ASSERT_TRUE(unit_->link_as_com(ports_.string(), 1));
    for (const auto& [r, v] : unit_regs) unit_->set_reg(r, static_cast<std::uint16_t>(v));
    Application().set_backend(std::make_unique<qtui::QtBackend>());
    granix_cfg::create_windows(link_);
    Main_Form->show();
    QApplication::setActiveWindow(widget(*Main_Form));
    widget(*Main_Form)->move(140, 70);
    QApplication::processEvents();
    ASSERT_TRUE(image::port_open);
  }
  void TearDown() override {
    Application().set_backend(nullptr);
    serial_if::close_port(link_);
    if (unit_) unit_->stop();
  }

  support::TempDir dir_;
  sim::PortMapDir port_map_;
  std::filesystem::path ports_{port_map_.path()};
  serial_if::link link_;
  std::unique_ptr<sim::Unit> unit_;
};

class TapQt : public QueuedInput, public ::testing::WithParamInterface<TapCase> {
 protected:
  void SetUp() override { start(GetParam().unit_regs); }
};

// A tap while an edit or a list has the focus does what a click with a pause does: the edit's
// exit check first (with its range box), then the tapped control's command; nothing stays drawn
// pressed.
TEST_P(TapQt, RunsTheExitCheckThenTheCommand) {
  const TapCase& c = GetParam();
  {
    // The unit is read first, as the user starts: the commands and check boxes that need a read
    // unit are enabled.
    qt_user::BoxAnswerer answers;
    qt_user::click_through_window(*Main_Form->cmd_read);
    ASSERT_EQ(answers.texts, std::vector<std::string>{"Parameter eingelesen."});
  }
  QApplication::setActiveWindow(widget(*Main_Form));
  TControl* focus = control(*Main_Form, c.focus);
  TControl* target = control(*Main_Form, c.target);
  ASSERT_TRUE(focus && target);
  qt_user::show_page_of(*focus);
  ASSERT_TRUE(widget(*focus)->isVisible() && widget(*target)->isVisible()) << c.target;
  ASSERT_TRUE(target->effectively_enabled()) << c.target;

  qt_user::click_through_window(*focus);
  if (QWidget* list = QApplication::activePopupWidget()) {
    QTest::keyClick(list->windowHandle(), Qt::Key_Escape);
  }
  ASSERT_EQ(Main_Form->active_control(), focus);
  QWindow* window = window_of(*Main_Form);
  if (*c.typed) {
    QTest::keyClick(window, Qt::Key_Home);
    QTest::keyClick(window, Qt::Key_End, Qt::ShiftModifier);
    qt_user::type_queued(window, c.typed);
    QApplication::processEvents();
    ASSERT_EQ(static_cast<QLineEdit*>(widget(*focus))->text().toStdString(), c.typed);
  }
  const bool check_box = target->kind() == Kind::CheckBox;
  const bool was_checked = check_box && static_cast<TCheckBox*>(target)->checked();

  Front front(c.leave);
  if (c.held) {
    front.first_box_up = [target] { qt_user::queue_mouse_button(*target, false); };
    qt_user::queue_mouse_button(*target, true);
  } else {
    qt_user::tap_through_window(*target);
  }
  run_queue_until([&] {
    return front.seen.size() >= c.front.size() && !Application().modal_form() &&
           !QApplication::activeModalWidget();
  });

  std::vector<std::string> expected = c.front;
  for (std::string& e : expected)
    if (e == kFilterRange) e = filter_range_box();
  EXPECT_EQ(front.seen, expected);
  if (check_box) {
    EXPECT_NE(static_cast<TCheckBox*>(target)->checked(), was_checked);
  }
  if (c.stored.first >= 0) {
    EXPECT_EQ(image::param_regs[c.stored.first - 2000], c.stored.second);
  }
  EXPECT_EQ(buttons_down(), std::vector<std::string>{});
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

struct KeyCase {
  const char* what;
  const char* typed;  // typed into 1.7 and left with Tab, every key's press and release together
  bool in_range;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.what; }

class KeysQt : public QueuedInput, public ::testing::WithParamInterface<KeyCase> {
 protected:
  void SetUp() override { start({}); }
};

// A value typed and left with Tab as fast as keys come: the whole text and the Tab in the queue
// before any is processed. The exit check stores the value or shows its range box, and the focus
// stands on the next control, in the model as in the window.
TEST_P(KeysQt, TypedAndLeftWithTabAtOnce) {
  const KeyCase& k = GetParam();
  qt_user::show_page_of(*Main_Form->txt_filter);
  qt_user::click_through_window(*Main_Form->txt_filter);
  ASSERT_EQ(Main_Form->active_control(), Main_Form->txt_filter);
  const std::int16_t before = image::param_regs[17];
  QWindow* window = window_of(*Main_Form);
  QTest::keyClick(window, Qt::Key_Home);
  QTest::keyClick(window, Qt::Key_End, Qt::ShiftModifier);
  Front front("");
  qt_user::type_queued(window, k.typed);
  qt_user::key_tap_through_window(window, Qt::Key_Tab, "\t");
  run_queue_until([&] { return Main_Form->active_control() != Main_Form->txt_filter; });

  if (k.in_range) {
    EXPECT_EQ(front.seen, std::vector<std::string>{});
    EXPECT_EQ(image::param_regs[17], 120);
  } else {
    EXPECT_EQ(front.seen, std::vector<std::string>{filter_range_box()});
    EXPECT_EQ(image::param_regs[17], before);
  }
  EXPECT_EQ(Main_Form->txt_filter->text(),
            static_cast<QLineEdit*>(widget(*Main_Form->txt_filter))->text().toStdString());
  ASSERT_NE(Main_Form->active_control(), Main_Form->txt_filter);
  EXPECT_EQ(widget(*Main_Form->active_control()), widget(*Main_Form)->focusWidget());
}

class WaitingInputQt : public QueuedInput {
 protected:
  void SetUp() override { start({}); }
};

// Letting pending window messages run, as the entry routines do, runs timers and whatever else
// is due, while the user's input waits in the queue until the handler has ended.
TEST_F(WaitingInputQt, PendingMessagesRunTimersWhileInputWaits) {
  qt_user::show_page_of(*Main_Form->txt_filter);
  qt_user::click_through_window(*Main_Form->txt_filter);
  QTest::keyClick(window_of(*Main_Form), Qt::Key_End);
  const std::string text = Main_Form->txt_filter->text();
  int fired = 0;
  TTimer timer(nullptr, "timer");
  timer.on_timer = [&](TObject*) { ++fired; };
  timer.set_interval(1);
  QTest::qSleep(20);
  qt_user::type_queued(window_of(*Main_Form), "7");
  Application().process_messages();
  EXPECT_GE(fired, 1);
  EXPECT_EQ(Main_Form->txt_filter->text(), text);
  QApplication::processEvents();
  EXPECT_EQ(Main_Form->txt_filter->text(), text + "7");
}

// Sensor 1 of three, five calibration points.
const std::vector<std::pair<int, int>> kPoints{{3005, 7}, {3002, 5}};

INSTANTIATE_TEST_SUITE_P(
    FocusAndTarget, TapQt,
    ::testing::Values(
        TapCase{"end_1_6_read", "txt_mes_end", "50", "cmd_read", {kRead}},
        TapCase{"filter_1_7_load",
                "txt_filter",
                "12",
                "cmd_Load",
                {"file dialog"},
                "",
                {},
                {2017, 120}},
        TapCase{
            "alarm_3_2_online", "txt_al1val", "5", "cmd_online", {"window VKD_Online3"}, "BitBtn1"},
        TapCase{"delay_3_3_overwrite_calibration",
                "txt_al1del",
                "2",
                "cmb_ovr_calib",
                {},
                "",
                {},
                {2032, 20}},
        TapCase{"delay_3_3_list", "txt_al1del", "2", "cmb_al1typ", {"list"}, "", {}, {2032, 20}},
        TapCase{"filter_out_of_range_read", "txt_filter", "0", "cmd_read", {kFilterRange, kRead}},
        TapCase{"filter_out_of_range_overwrite_calibration",
                "txt_filter",
                "0",
                "cmb_ovr_calib",
                {kFilterRange}},
        TapCase{"filter_out_of_range_load",
                "txt_filter",
                "0",
                "cmd_Load",
                {kFilterRange, "file dialog"}},
        TapCase{"output_min_calibration_window",
                "txt_aout_min",
                "4",
                "cmd_calib_4ma_1",
                {"window Calib_Out"},
                "cmd_abort",
                {},
                {2036, 40}},
        TapCase{"filter_out_of_range_held_read",
                "txt_filter",
                "0",
                "cmd_read",
                {kFilterRange, kRead},
                "",
                {},
                {-1, 0},
                true},
        TapCase{"filter_out_of_range_held_overwrite_calibration",
                "txt_filter",
                "0",
                "cmb_ovr_calib",
                {kFilterRange},
                "",
                {},
                {-1, 0},
                true},
        TapCase{"output_max_calibration_window_escape",
                "txt_aout_max",
                "20",
                "cmd_calib_20ma_2",
                {"window Calib_Out"},
                "Escape",
                {},
                {2037, 200}},
        TapCase{"point_capture_window",
                "txt_cal_1_1",
                "3",
                "cmd_cal_1_1",
                {"window Calib_Full"},
                "cmd_abort",
                kPoints},
        TapCase{"tag_1_1_read", "txt_tag", "ab", "cmd_read", {kRead}},
        TapCase{"list_1_4_read", "cmb_decp", "", "cmd_read", {kRead}},
        TapCase{"list_1_4_load", "cmb_decp", "", "cmd_Load", {"file dialog"}}),
    [](const ::testing::TestParamInfo<TapCase>& i) { return std::string(i.param.what); });

INSTANTIATE_TEST_SUITE_P(Value, KeysQt,
                         ::testing::Values(KeyCase{"in_range", "12", true},
                                           KeyCase{"out_of_range", "0", false}),
                         [](const ::testing::TestParamInfo<KeyCase>& i) {
                           return std::string(i.param.what);
                         });

}  // namespace
