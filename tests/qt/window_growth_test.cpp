#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <QWindow>
#include <ostream>
#include <string>
#include <vector>

#include "app/brontf_online/brontf_online.h"
#include "app/main_form/main_form.h"
#include "app/vkd_online3/vkd_online3.h"
#include "main_window_fixture.h"
#include "qt/qt_backend.h"

// Places and sizes in failure messages.
static void PrintTo(const QRect& r, std::ostream* os) {
  *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}
static void PrintTo(const QSize& s, std::ostream* os) { *os << s.width() << "x" << s.height(); }

using namespace forms;
using main_form::Main_Form;

namespace {

QWidget* widget(const TControl& c) { return qtui::QtBackend::widget_of(c); }

QRect bounds(const TControl& c) { return QRect(c.left(), c.top(), c.width(), c.height()); }

// The main window's design: a client area of 1120 x 700 with a status line of 22 at its foot.
constexpr int kDesignW = 1120;
constexpr int kDesignH = 700;
constexpr int kStatusH = 22;

class WindowGrowth : public MainWindowQt {
 protected:
  QWindow* main_window() const { return widget(*Main_Form)->windowHandle(); }

  // Sizes the window as a window manager does: through the window system, the program told after.
  static void size_window(TForm& f, int w, int h) {
    widget(f)->windowHandle()->resize(w, h);
    QApplication::processEvents();
  }

  // The status line drawn, as the user sees it.
  static QImage status_picture() { return widget(*Main_Form->stb_stat)->grab().toImage(); }
};

// A size the window is dragged to, or none for the window system's maximize (the screen's size,
// whatever that is).
struct Growth {
  const char* what;
  QSize size;
};

void PrintTo(const Growth& g, std::ostream* os) { *os << g.what; }

class MainWindowGrowth : public WindowGrowth, public ::testing::WithParamInterface<Growth> {};

// However the window changes its size, the status line lies along its foot across the whole width:
// panels 0 to 2 with their borders as designed, the last panel reaching the right edge, the dump's
// progress bar over the last panel. The pages and the left panel's controls stay where they were
// designed; the left panel, aligned left, reaches down to the status line. Back at the design
// size everything stands as designed.
TEST_P(MainWindowGrowth, StatusLineKeepsToTheFootOfTheWindow) {
  QWidget& win = *widget(*Main_Form);
  ASSERT_EQ(win.size(), QSize(kDesignW, kDesignH));
  Main_Form->pgb_main->set_visible(true);
  const QRect status_design(0, kDesignH - kStatusH, kDesignW, kStatusH);
  const QRect pages_design = widget(*Main_Form->pagecontrol1)->geometry();
  const QRect panel_design(0, 0, 224, kDesignH - kStatusH);
  const QRect bar_design = widget(*Main_Form->pgb_main)->geometry();
  std::vector<QRect> panel_controls;
  for (TControl* c : Main_Form->Panel1->children()) panel_controls.push_back(bounds(*c));
  ASSERT_EQ(widget(*Main_Form->stb_stat)->geometry(), status_design);
  ASSERT_EQ(widget(*Main_Form->Panel1)->geometry(), panel_design);
  ASSERT_EQ(bar_design, QRect(542, kDesignH - kStatusH + 2, 46, kStatusH - 4));
  Main_Form->pgb_main->set_visible(false);
  QApplication::processEvents();
  const QImage design_picture = status_picture();

  if (GetParam().size.isValid()) {
    size_window(*Main_Form, GetParam().size.width(), GetParam().size.height());
  } else {
    win.windowHandle()->setWindowStates(Qt::WindowMaximized);
    QApplication::processEvents();
  }
  const int w = win.width(), h = win.height();
  ASSERT_NE(win.size(), QSize(kDesignW, kDesignH));
  const QRect status(0, h - kStatusH, w, kStatusH);
  EXPECT_EQ(widget(*Main_Form->stb_stat)->geometry(), status);
  EXPECT_EQ(bounds(*Main_Form->stb_stat), status);
  EXPECT_EQ(widget(*Main_Form->pagecontrol1)->geometry(), pages_design);
  EXPECT_EQ(widget(*Main_Form->Panel1)->geometry(), QRect(0, 0, 224, h - kStatusH));
  for (std::size_t i = 0; i < panel_controls.size(); ++i)
    EXPECT_EQ(bounds(*Main_Form->Panel1->children()[i]), panel_controls[i])
        << Main_Form->Panel1->children()[i]->name();
  EXPECT_EQ(widget(*Main_Form->pgb_main)->geometry(), bar_design.translated(0, h - kDesignH));
  const QImage grown = status_picture();
  ASSERT_EQ(grown.size(), QSize(w, kStatusH));
  // Panels 0, 1 and 2 end at 190, 390 and 540; the last one's right border at the edge.
  EXPECT_EQ(grown.copy(0, 0, 541, kStatusH), design_picture.copy(0, 0, 541, kStatusH));
  EXPECT_EQ(grown.copy(w - 8, 0, 8, kStatusH), design_picture.copy(kDesignW - 8, 0, 8, kStatusH));

  if (GetParam().size.isValid()) {
    size_window(*Main_Form, kDesignW, kDesignH);
  } else {
    win.windowHandle()->setWindowStates(Qt::WindowNoState);
    QApplication::processEvents();
  }
  ASSERT_EQ(win.size(), QSize(kDesignW, kDesignH));
  EXPECT_EQ(widget(*Main_Form->stb_stat)->geometry(), status_design);
  EXPECT_EQ(widget(*Main_Form->Panel1)->geometry(), panel_design);
  EXPECT_EQ(widget(*Main_Form->pagecontrol1)->geometry(), pages_design);
  EXPECT_EQ(widget(*Main_Form->pgb_main)->geometry(), bar_design);
  EXPECT_EQ(status_picture(), design_picture);
}

INSTANTIATE_TEST_SUITE_P(ByHandAndByTheWindowSystem, MainWindowGrowth,
                         ::testing::Values(Growth{"dragged_larger", QSize(1600, 1000)},
                                           Growth{"dragged_wider_only", QSize(1500, kDesignH)},
                                           Growth{"maximized", QSize()}),
                         [](const ::testing::TestParamInfo<Growth>& i) {
                           return std::string(i.param.what);
                         });

// A right click on a panel of the grown window's status line opens that panel's menu where the
// mouse is; the borders and the other panels open nothing. The window stands so that its status
// line is at the top of the screen, where no menu has to move to fit.
TEST_F(WindowGrowth, RightClickOnAPanelOfTheGrownWindowOpensItsMenu) {
  size_window(*Main_Form, 1600, 1000);
  widget(*Main_Form)->move(-100, -1000 + 30);
  QApplication::processEvents();
  const int y = 1000 - kStatusH / 2;
  struct Case {
    int x;
    TPopupMenu* menu;  // null: none
  };
  const Case cases[] = {{100, nullptr},
                        {190, nullptr},
                        {191, Main_Form->men_popup_ver},
                        {300, Main_Form->men_popup_ver},
                        {390, nullptr},
                        {391, Main_Form->men_popup},
                        {465, Main_Form->men_popup},
                        {539, Main_Form->men_popup},
                        {540, nullptr},
                        {1500, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE("x = " + std::to_string(c.x));
    QTest::mouseClick(main_window(), Qt::RightButton, {}, QPoint(c.x, y));
    QApplication::processEvents();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!c.menu) {
      EXPECT_EQ(menu, nullptr);
      if (menu) menu->close();
      continue;
    }
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu, c.menu->peer);
    std::vector<std::string> items;
    for (QAction* a : menu->actions()) items.push_back(a->text().toStdString());
    std::vector<std::string> designed;
    for (const auto& it : c.menu->items()) designed.push_back(it->caption());
    EXPECT_EQ(items, designed);
    EXPECT_EQ(menu->geometry().topLeft(), main_window()->mapToGlobal(QPoint(c.x, y)));
    menu->close();
    QApplication::processEvents();
  }
}

class LiveWindowGrowth : public WindowGrowth, public ::testing::WithParamInterface<const char*> {
 protected:
  TForm& live() const {
    return std::string(GetParam()) == "VKD_Online3"
               ? static_cast<TForm&>(*vkd_online3::VKD_Online3)
               : static_cast<TForm&>(*brontf_online::Brontf_Online);
  }
};

// A live window grows as the main window does: its status bar keeps to its foot across its width,
// everything else keeps its place.
TEST_P(LiveWindowGrowth, StatusBarKeepsToTheFootOfTheWindow) {
  TForm& f = live();
  f.show();
  QApplication::processEvents();
  QWidget& win = *widget(f);
  auto* stb = f.find_as<TStatusBar>("stb_status");
  auto* pnl_main = f.find_as<TControl>("pnl_main");
  ASSERT_TRUE(stb && pnl_main);
  const QSize design = win.size();
  const QRect status_design = widget(*stb)->geometry();
  const QRect value_design = widget(*pnl_main)->geometry();
  ASSERT_EQ(status_design.bottom(), design.height() - 1);
  ASSERT_EQ(status_design.width(), design.width());

  size_window(f, design.width() + 400, design.height() + 300);
  const QRect status(0, design.height() + 300 - status_design.height(), design.width() + 400,
                     status_design.height());
  EXPECT_EQ(widget(*stb)->geometry(), status);
  EXPECT_EQ(bounds(*stb), status);
  EXPECT_EQ(widget(*pnl_main)->geometry(), value_design);

  size_window(f, design.width(), design.height());
  EXPECT_EQ(widget(*stb)->geometry(), status_design);
  EXPECT_EQ(widget(*pnl_main)->geometry(), value_design);
  f.hide();
}

INSTANTIATE_TEST_SUITE_P(Both, LiveWindowGrowth, ::testing::Values("VKD_Online3", "Brontf_Online"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                           return std::string(i.param);
                         });

}  // namespace
