#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include "app/brontf_online/brontf_online.h"
#include "app/calib_full/calib_full.h"
#include "app/calib_out/calib_out.h"
#include "app/calib_tandr/calib_tandr.h"
#include "app/granix_cfg/program.h"
#include "app/main_form/main_form.h"
#include "app/vkd_online3/vkd_online3.h"
#include "core/image/shared.h"
#include "qt/qt_backend.h"

using namespace forms;
using main_form::Main_Form;

namespace {

class MainWindowQt : public ::testing::Test {
 protected:
  void SetUp() override {
    dp_util::reset_shared_data();
    Application().set_backend(std::make_unique<qtui::QtBackend>());
    granix_cfg::create_windows(link);
    Main_Form->show();
    QApplication::setActiveWindow(qtui::QtBackend::widget_of(*Main_Form));
    QApplication::processEvents();
  }
  void TearDown() override { Application().set_backend(nullptr); }

  serial_if::link link;
};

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
    for (const TControl* a = c; a; a = a->parent())
      drawn_enabled = drawn_enabled && (a->enabled() || a->kind() == Kind::GroupBox);
    EXPECT_EQ(w->isEnabled(), drawn_enabled);
    if (drawn_enabled && !c->effectively_enabled()) {
      EXPECT_EQ(w->focusPolicy(), Qt::NoFocus);
    }
    if (c->kind() != Kind::TabSheet && c->kind() != Kind::Form) {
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
  QTest::mouseClick(static_cast<QAbstractButton*>(qtui::QtBackend::widget_of(*Main_Form->cmd_read)),
                    Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
}

// The live windows and the dialogs come up in the middle of the main window.
TEST_F(MainWindowQt, EveryWindowComesUpCentredOnTheMainWindow) {
  QWidget* main = qtui::QtBackend::widget_of(*Main_Form);
  main->move(120, 60);
  QApplication::processEvents();
  const QPoint middle = main->frameGeometry().center();
  for (TForm* f : std::initializer_list<TForm*>{calib_out::Calib_Out, calib_full::Calib_Full,
                                                calib_tandr::Calib_Tandr, vkd_online3::VKD_Online3,
                                                brontf_online::Brontf_Online}) {
    f->show();
    QApplication::processEvents();
    QPoint c = qtui::QtBackend::widget_of(*f)->frameGeometry().center();
    EXPECT_LE((c - middle).manhattanLength(), 4) << f->name() << " at " << c.x() << "," << c.y();
    f->hide();
  }
}

}  // namespace
