#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/brontf_online/brontf_online.h"
#include "app/calib_full/calib_full.h"
#include "app/calib_out/calib_out.h"
#include "app/calib_tandr/calib_tandr.h"
#include "app/main_form/main_form.h"
#include "app/vkd_online3/vkd_online3.h"
#include "core/dp_util/boxes.h"
#include "core/vkd_messages/messages.h"
#include "main_window_fixture.h"
#include "qt/qt_backend.h"
#include "qt_user.h"
#include "support/scratch.h"

using namespace forms;
using main_form::Main_Form;
using vkd_messages::msg_table;

namespace {

// Every control's widget shows what the model holds.
TEST_F(MainWindowQt, WidgetTreeMatchesTheModel) {
  int checked = 0;
  for (const auto& comp : Main_Form->components()) {
    auto* c = dynamic_cast<TControl*>(comp.get());
    if (!c) continue;
    QWidget* w = qtui::QtBackend::widget_of(*c);
    ASSERT_NE(w, nullptr) << c->name();
    SCOPED_TRACE(c->name());
    EXPECT_EQ(w->objectName().toStdString(), c->name());
    // A disabled group takes no input but leaves what it holds drawn by its own state.
    bool drawn_enabled = true;
    // Walks from the control up to its form. A disabled group box does not count, not even when it
    // is the control itself, while another disabled ancestor does.
    for (const TControl* a = c; a; a = a->parent())
      drawn_enabled = drawn_enabled && (a->enabled() || a->kind() == Kind::GroupBox);
    EXPECT_EQ(w->isEnabled(), drawn_enabled);
    // Such a control looks enabled but is blocked by its group, so it must not take the keyboard
    // focus. An enabled edit in a disabled group is one.
    if (drawn_enabled && !c->effectively_enabled()) {
      EXPECT_EQ(w->focusPolicy(), Qt::NoFocus);
    }
    // The tab widget shows and hides its pages by itself as the user switches, and the form is a
    // window of its own, so neither is compared here.
    if (c->kind() != Kind::TabSheet && c->kind() != Kind::Form) {
      // isVisible() would be false for controls on a page that is not in front; isVisibleTo() asks
      // only whether the widget would show if its parent did.
      EXPECT_EQ(w->isVisibleTo(w->parentWidget()), c->visible());
    }
    switch (c->kind()) {
      case Kind::Label:
        EXPECT_EQ(static_cast<QLabel*>(w)->text().toStdString(), c->caption());
        break;
      case Kind::Edit:
        EXPECT_EQ(static_cast<QLineEdit*>(w)->text().toStdString(), static_cast<TEdit*>(c)->text());
        break;
      case Kind::Button:
      case Kind::BitBtn:
      case Kind::CheckBox:
        EXPECT_EQ(static_cast<QAbstractButton*>(w)->text().toStdString(), c->caption());
        break;
      case Kind::GroupBox:
        EXPECT_EQ(static_cast<QGroupBox*>(w)->title().toStdString(), c->caption());
        break;
      case Kind::ComboBox: {
        auto* m = static_cast<TComboBox*>(c);
        auto* q = static_cast<QComboBox*>(w);
        ASSERT_EQ(q->count(), m->count());
        for (int i = 0; i < m->count(); ++i) EXPECT_EQ(q->itemText(i).toStdString(), m->items()[i]);
        EXPECT_EQ(q->currentIndex(), m->item_index());
        break;
      }
      // Caption and visibility of a sheet belong to its tab, so they are looked up in the page
      // control's widget by page index.
      case Kind::TabSheet: {
        auto* s = static_cast<TTabSheet*>(c);
        auto* tabs = static_cast<QTabWidget*>(qtui::QtBackend::widget_of(*s->page_control()));
        EXPECT_EQ(tabs->tabText(s->page_index()).toStdString(), c->caption());
        EXPECT_EQ(tabs->isTabVisible(s->page_index()), s->tab_visible());
        break;
      }
      default: break;
    }
    ++checked;
  }
  // Keeps the test from passing when the loop found few controls or none.
  EXPECT_GT(checked, 300);
  auto* pages = static_cast<QTabWidget*>(qtui::QtBackend::widget_of(*Main_Form->pagecontrol1));
  EXPECT_EQ(pages->count(), 10);
}

TEST_F(MainWindowQt, ClickOnReadButtonReachesTheModel) {
  int clicks = 0;
  Main_Form->cmd_read->set_enabled(true);
  Main_Form->cmd_read->on_click = [&](TObject* s) {
    EXPECT_EQ(s, Main_Form->cmd_read);
    ++clicks;
  };
  qt_user::click_through_window(*Main_Form->cmd_read);
  EXPECT_EQ(clicks, 1);
}

// Ctrl+Tab and Ctrl+Shift+Tab step the main window's visible pages round, from a combo box that
// has the focus as from any other control.
TEST_F(MainWindowQt, CtrlTabStepsTheVisiblePagesRoundFromAComboBox) {
  TPageControl& pc = *Main_Form->pagecontrol1;
  pc.pages()[2]->set_tab_visible(false);
  std::vector<TTabSheet*> shown;
  for (TTabSheet* p : pc.pages())
    if (p->tab_visible()) shown.push_back(p);
  ASSERT_GE(shown.size(), 3u);
  pc.set_active_page(shown[0]);
  QWindow* window = qtui::QtBackend::widget_of(*Main_Form)->windowHandle();
  auto* tabs = static_cast<QTabWidget*>(qtui::QtBackend::widget_of(pc));
  auto step = [&](bool forward) {
    Main_Form->focus_control(Main_Form->cmb_com);
    QApplication::processEvents();
    ASSERT_TRUE(qobject_cast<QComboBox*>(QApplication::focusWidget()));
    if (forward)
      QTest::keyClick(window, Qt::Key_Tab, Qt::ControlModifier);
    else
      QTest::keyClick(window, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  };
  const std::size_t n = shown.size();
  for (std::size_t i = 1; i <= n; ++i) {
    step(true);
    EXPECT_EQ(pc.active_page(), shown[i % n]) << "step " << i;
    EXPECT_EQ(tabs->currentIndex(), pc.active_page()->page_index());
  }
  for (std::size_t i = 1; i <= n; ++i) {
    step(false);
    EXPECT_EQ(pc.active_page(), shown[(n - i) % n]) << "step back " << i;
    EXPECT_EQ(tabs->currentIndex(), pc.active_page()->page_index());
  }
}

// The live windows and the dialogs come up in the middle of the main window.
TEST_F(MainWindowQt, EveryWindowComesUpCentredOnTheMainWindow) {
  QWidget* main = qtui::QtBackend::widget_of(*Main_Form);
  main->move(120, 60);
  QApplication::processEvents();
  // Taken after the move has been processed, so that it is the window's final place.
  const QPoint middle = main->frameGeometry().center();
  for (TForm* f : std::initializer_list<TForm*>{calib_out::Calib_Out, calib_full::Calib_Full,
                                                calib_tandr::Calib_Tandr, vkd_online3::VKD_Online3,
                                                brontf_online::Brontf_Online}) {
    f->show();
    QApplication::processEvents();
    QPoint c = qtui::QtBackend::widget_of(*f)->frameGeometry().center();
    // The distance is |dx| + |dy|: 2 pixels off in both directions still pass, 3 and 2 do not.
    EXPECT_LE((c - middle).manhattanLength(), 4) << f->name() << " at " << c.x() << "," << c.y();
    f->hide();
  }
}

struct BoxCase {
  const char* what;
  int language;  // 0 German, 1 English, 2 French
  std::function<void()> show;
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.what; }

std::string range_error() {
  return msg_table.msg_range_prefix + "0,1" + msg_table.msg_range_and + "999,9" +
         msg_table.msg_range_end;
}

// The user's way to the range error: a click into 1.7, a value below its range typed over the
// text, and Tab to the next control, all through the window system.
void type_out_of_range_filter() {
  for (TControl* p = Main_Form->txt_filter->parent(); p; p = p->parent())
    if (auto* sheet = dynamic_cast<TTabSheet*>(p)) sheet->page_control()->set_active_page(sheet);
  QApplication::processEvents();
  QWindow* window = qtui::QtBackend::widget_of(*Main_Form)->windowHandle();
  qt_user::click_through_window(*Main_Form->txt_filter);
  EXPECT_EQ(Main_Form->active_control(), Main_Form->txt_filter);
  QTest::keyClick(window, Qt::Key_Home);
  QTest::keyClick(window, Qt::Key_End, Qt::ShiftModifier);
  qt_user::type_through_window(window, "0");
  QTest::keyClick(window, Qt::Key_Tab);
}

class BoxCentre : public MainWindowQt, public ::testing::WithParamInterface<BoxCase> {};

// A box comes up with its middle on the middle of its window, however far its text wraps.
TEST_P(BoxCentre, ComesUpInTheMiddleOfTheMainWindow) {
  vkd_messages::fill_msg_table(GetParam().language);
  qt_user::BoxAnswerer answers;
  GetParam().show();
  ASSERT_EQ(answers.centres.size(), 1u);
  const QPoint off =
      answers.centres[0] - qtui::QtBackend::widget_of(*Main_Form)->frameGeometry().center();
  EXPECT_LE(std::abs(off.x()), 2) << answers.texts[0];
  EXPECT_LE(std::abs(off.y()), 2) << answers.texts[0];
}

INSTANTIATE_TEST_SUITE_P(
    LongAndShort, BoxCentre,
    ::testing::Values(
        BoxCase{"range_error_de", 0, [] { dp_util::show_error_box(range_error()); }},
        BoxCase{"range_error_en", 1, [] { dp_util::show_error_box(range_error()); }},
        BoxCase{"range_error_fr", 2, [] { dp_util::show_error_box(range_error()); }},
        BoxCase{"range_error_typed_de", 0, type_out_of_range_filter},
        BoxCase{"range_error_typed_fr", 2, type_out_of_range_filter},
        BoxCase{"timeout_de", 0, [] { dp_util::show_error_box(msg_table.msg_timeout); }},
        BoxCase{"timeout_fr", 2, [] { dp_util::show_error_box(msg_table.msg_timeout); }},
        BoxCase{"damaged_file_de", 0, [] { dp_util::show_plain_box(msg_table.msg_bad_cfg_file); }},
        BoxCase{"damaged_file_fr", 2, [] { dp_util::show_plain_box(msg_table.msg_bad_cfg_file); }},
        BoxCase{"no_printer", 0,
                [] { dp_util::show_plain_box("There is no default printer currently selected"); }},
        BoxCase{"overwrite_de", 0, [] { dp_util::confirm_box(msg_table.msg_overwrite_params); }},
        BoxCase{"short_de", 0, [] { dp_util::show_info_box(msg_table.msg_params_read); }}),
    [](const ::testing::TestParamInfo<BoxCase>& i) { return std::string(i.param.what); });

// The file dialog too comes up in the middle of its window.
TEST_F(MainWindowQt, FileDialogComesUpInTheMiddleOfTheMainWindow) {
  support::ScratchDir dir;
  QPoint centre;
  QTimer t;
  QObject::connect(&t, &QTimer::timeout, [&] {
    auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dlg || !dlg->isVisible()) return;
    centre = dlg->frameGeometry().center();
    QMetaObject::invokeMethod(dlg, "reject");
  });
  t.start(10);
  TSaveDialog d(nullptr, "save_dialog");
  d.initial_dir = dir.dir().string();
  d.filter = "Konfigurationsdateien(*.cfq)|*.cfq|All Files(*.*)|*.*";
  d.execute();
  const QPoint off = centre - qtui::QtBackend::widget_of(*Main_Form)->frameGeometry().center();
  EXPECT_LE(std::abs(off.x()), 2) << off.x();
  EXPECT_LE(std::abs(off.y()), 2) << off.y();
}

}  // namespace
