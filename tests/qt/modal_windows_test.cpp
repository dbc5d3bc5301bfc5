#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/brontf_online/brontf_online.h"
#include "app/calib_full/calib_full.h"
#include "app/calib_out/calib_out.h"
#include "app/calib_tandr/calib_tandr.h"
#include "app/granix_cfg/program.h"
#include "app/main_form/language.h"
#include "app/main_form/main_form.h"
#include "app/vkd_online3/vkd_online3.h"
#include "core/image/shared.h"
#include "core/serial_if/link.h"
#include "core/serial_if/port.h"
#include "qt/qt_backend.h"
#include "qt_user.h"
#include "raw_pty.h"
#include "sim_unit.h"
#include "support/program_fixture.h"

using namespace forms;
using main_form::Main_Form;
using qt_user::BoxAnswerer;
using qt_user::click_through_window;

namespace {

QWidget* widget(const TControl& c) { return qtui::QtBackend::widget_of(c); }

// The Show and Hide events of a window, in order.
class VisibilityLog : public QObject {
 public:
  explicit VisibilityLog(QWidget* w) : w_(w) { w_->installEventFilter(this); }
  ~VisibilityLog() override { w_->removeEventFilter(this); }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Show || e->type() == QEvent::Hide) changes.push_back(e->type());
    return false;
  }
  std::vector<QEvent::Type> changes;

 private:
  QWidget* w_;
};

enum class Leave {
  button,      // one of the window's buttons, clicked
  title_bar,   // the close request of the window system: title-bar button, Alt+F4
  unit_stops,  // the unit stops answering: the window's poll shows a box and closes it
  escape,      // the Escape key, wherever the focus is
  enter,       // the Enter key, with the focus moved by Tab onto the control named in button
};

struct LeaveCase {
  const char* what;
  int sensor_type;
  std::vector<std::pair<int, int>> regs;  // the unit's registers before it is read
  const char* opener;                     // the main window's button that opens the window
  TForm* (*window)();
  Leave leave;
  const char* button = "";  // the window's button for Leave::button, the focus for Leave::enter
  TModalResult result = mrNone;  // how the window ends, where the way of leaving decides it
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.what; }

TForm* live_0() { return vkd_online3::VKD_Online3; }
TForm* live_5() { return brontf_online::Brontf_Online; }
TForm* capture() { return calib_full::Calib_Full; }
TForm* multi_point() { return calib_tandr::Calib_Tandr; }
TForm* output() { return calib_out::Calib_Out; }

// Three sensors, five calibration points.
const std::vector<std::pair<int, int>> kPoints{{3005, 7}, {3002, 5}};
// Types 5 and 6: multi-point calibration (3193 = 0) or single points (2), five points; a point
// with samples of D, so that it can be saved.
const std::vector<std::pair<int, int>> kMultiPoint{{3193, 0}, {3194, 5}, {1080, 3}};
const std::vector<std::pair<int, int>> kExpert{{3193, 2}, {3194, 5}};

class ModalWindowsQt : public ::testing::TestWithParam<LeaveCase> {
 protected:
  void SetUp() override {
    const LeaveCase& c = GetParam();
    image::reset_shared_data();
    main_form::language = 0;
    sim::Unit::Options o;
    o.sensor_type = c.sensor_type;
    unit_ = std::make_unique<sim::Unit>(o);
    ASSERT_TRUE(unit_->start());
    ASSERT_TRUE(unit_->link_as_com(ports_.string(), 1));
    for (const auto& [r, v] : c.regs) unit_->set_reg(r, static_cast<std::uint16_t>(v));
    Application().set_backend(std::make_unique<qtui::QtBackend>());
    granix_cfg::create_windows(link_);
    Main_Form->show();
    QApplication::setActiveWindow(widget(*Main_Form));
    QApplication::processEvents();
    ASSERT_TRUE(image::port_open);
  }
  void TearDown() override {
    Application().set_backend(nullptr);
    serial_if::close_port(link_);
    unit_->stop();
  }
  static TButton* button_of(TForm& f, const std::string& name) {
    for (const auto& comp : f.components())
      if (comp->name() == name) return dynamic_cast<TButton*>(comp.get());
    return nullptr;
  }
  // Clicks the opener; leave() runs on every tick while the window it opened is in front, until
  // it returns true. A window still open after a long while is closed by the model, as a failure.
  // The window comes up once: a window withdrawn and mapped again while a window manager still
  // takes it in can stay withdrawn, modal and out of sight, with every other window blocked.
  void open_and_leave(TButton& opener, TForm& f, const std::function<bool()>& leave) {
    VisibilityLog shown(widget(f));
    bool came_up = false;
    bool left = false;
    QElapsedTimer since;
    since.start();
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
      QWidget* w = widget(f);
      if (Application().modal_form() != &f || !w->isVisible()) return;
      if (QApplication::activeModalWidget() != w) return;  // a box is in front
      if (!left) {
        if (!came_up) {
          came_up = true;
          EXPECT_EQ(shown.changes, std::vector<QEvent::Type>{QEvent::Show})
              << f.name() << " was hidden and shown again while it opened";
        }
        left = leave();
      } else if (since.elapsed() > 20'000) {
        ADD_FAILURE() << f.name() << " stays open";
        f.set_modal_result(mrCancel);
      }
    });
    tick.start(10);
    click_through_window(opener);
    EXPECT_TRUE(left) << f.name() << " did not come up";
  }

  support::TempDir dir_;
  // The port map, with lock files of its own.
  sim::PortMapDir port_map_;
  std::filesystem::path ports_{port_map_.path()};
  serial_if::link link_;
  std::unique_ptr<sim::Unit> unit_;
};

// However a modal window is left, no window stays modal and the main window takes the next
// click at once.
TEST_P(ModalWindowsQt, LeavesNoWindowModalAndTheMainWindowTakesTheNextClick) {
  const LeaveCase& c = GetParam();
  BoxAnswerer answers;
  click_through_window(*Main_Form->cmd_read);
  ASSERT_EQ(answers.texts, std::vector<std::string>{"Parameter eingelesen."});
  answers.texts.clear();

  TForm& f = *c.window();
  TButton& opener = *button_of(*Main_Form, c.opener);
  qt_user::show_page_of(opener);
  ASSERT_TRUE(widget(opener)->isVisible()) << opener.name();
  int tabs = 0;
  open_and_leave(opener, f, [&] {
    switch (c.leave) {
      case Leave::button: {
        TButton* b = button_of(f, c.button);
        if (!b) {
          ADD_FAILURE() << "no button " << c.button;
          f.set_modal_result(mrCancel);
          return true;
        }
        if (!b->enabled()) return false;  // until the first poll enables it
        click_through_window(*b);
        return true;
      }
      case Leave::title_bar: widget(f)->windowHandle()->close(); return true;
      case Leave::unit_stops: unit_->add_fault({sim::Fault::no_reply, -1, 3, 1005}); return true;
      case Leave::escape: QTest::keyClick(widget(f)->windowHandle(), Qt::Key_Escape); return true;
      case Leave::enter: {
        TControl* target = f.find_as<TControl>(c.button);
        // One Tab a tick until the focus stands on the target.
        if (!target || f.active_control() != target) {
          if (++tabs > 20) {
            ADD_FAILURE() << "Tab does not reach " << c.button;
            f.set_modal_result(mrCancel);
            return true;
          }
          QTest::keyClick(widget(f)->windowHandle(), Qt::Key_Tab);
          return false;
        }
        QTest::keyClick(widget(f)->windowHandle(), Qt::Key_Return);
        return true;
      }
    }
    return true;
  });
  EXPECT_FALSE(widget(f)->isVisible());
  if (c.result != mrNone) {
    EXPECT_EQ(f.modal_result(), c.result);
  }
  EXPECT_EQ(QGuiApplication::modalWindow(), nullptr)
      << QGuiApplication::modalWindow()->objectName().toStdString();
  if (c.leave == Leave::unit_stops) {
    EXPECT_EQ(answers.texts.size(), 1u);
    unit_->clear_faults();
  }
  answers.texts.clear();

  click_through_window(*Main_Form->cmd_read);
  EXPECT_EQ(answers.texts, std::vector<std::string>{"Parameter eingelesen."});
}

INSTANTIATE_TEST_SUITE_P(
    EveryWindowEveryWay, ModalWindowsQt,
    ::testing::Values(
        LeaveCase{"live_0_close", 0, {}, "cmd_online", live_0, Leave::button, "BitBtn1"},
        LeaveCase{"live_0_title_bar", 0, {}, "cmd_online", live_0, Leave::title_bar},
        LeaveCase{"live_5_close", 5, {}, "cmd_online", live_5, Leave::button, "BitBtn1"},
        LeaveCase{"live_5_title_bar", 5, {}, "cmd_online", live_5, Leave::title_bar},
        LeaveCase{"point_save", 0, kPoints, "cmd_cal_1_1", capture, Leave::button, "cmd_ok"},
        LeaveCase{"point_abort", 0, kPoints, "cmd_cal_1_1", capture, Leave::button, "cmd_abort"},
        LeaveCase{"point_title_bar", 0, kPoints, "cmd_cal_1_1", capture, Leave::title_bar},
        LeaveCase{"point_unit_stops", 0, kPoints, "cmd_cal_1_1", capture, Leave::unit_stops},
        LeaveCase{"point_escape", 0, kPoints, "cmd_cal_1_1", capture, Leave::escape, "", mrCancel},
        LeaveCase{"expert_escape", 5, kExpert, "cmd_cal_exp_v_1", capture, Leave::escape, "",
                  mrCancel},
        LeaveCase{"expert_save", 5, kExpert, "cmd_cal_exp_d_1", capture, Leave::button, "cmd_ok"},
        LeaveCase{"expert_abort", 5, kExpert, "cmd_cal_exp_v_1", capture, Leave::button,
                  "cmd_abort"},
        LeaveCase{"expert_title_bar", 5, kExpert, "cmd_cal_exp_d_1", capture, Leave::title_bar},
        LeaveCase{"multi_point_save", 5, kMultiPoint, "cmd_td_1", multi_point, Leave::button,
                  "cmd_ok"},
        LeaveCase{"multi_point_abort", 5, kMultiPoint, "cmd_td_1", multi_point, Leave::button,
                  "cmd_abort"},
        LeaveCase{"multi_point_title_bar", 5, kMultiPoint, "cmd_td_1", multi_point,
                  Leave::title_bar},
        LeaveCase{"multi_point_unit_stops", 5, kMultiPoint, "cmd_td_1", multi_point,
                  Leave::unit_stops},
        LeaveCase{"multi_point_escape", 5, kMultiPoint, "cmd_td_1", multi_point, Leave::escape, "",
                  mrCancel},
        LeaveCase{"output_4ma_save", 0, {}, "cmd_calib_4ma_1", output, Leave::button, "cmd_ok"},
        LeaveCase{"output_4ma_abort", 0, {}, "cmd_calib_4ma_1", output, Leave::button, "cmd_abort"},
        LeaveCase{"output_4ma_title_bar", 0, {}, "cmd_calib_4ma_1", output, Leave::title_bar},
        LeaveCase{"output_20ma_save", 0, {}, "cmd_calib_20ma_2", output, Leave::button, "cmd_ok"},
        LeaveCase{
            "output_20ma_abort", 0, {}, "cmd_calib_20ma_1", output, Leave::button, "cmd_abort"},
        LeaveCase{"output_20ma_title_bar", 0, {}, "cmd_calib_20ma_3", output, Leave::title_bar},
        LeaveCase{
            "output_4ma_escape", 0, {}, "cmd_calib_4ma_2", output, Leave::escape, "", mrCancel},
        // Enter clicks the default button "Speichern", or the button that has the focus.
        LeaveCase{"output_20ma_enter",
                  0,
                  {},
                  "cmd_calib_20ma_1",
                  output,
                  Leave::enter,
                  "trk_cal_out",
                  mrOk},
        LeaveCase{"output_4ma_enter_on_abort",
                  0,
                  {},
                  "cmd_calib_4ma_3",
                  output,
                  Leave::enter,
                  "cmd_abort",
                  mrCancel}),
    [](const ::testing::TestParamInfo<LeaveCase>& i) { return std::string(i.param.what); });

}  // namespace
