/*
 * Checks the Qt backend on real widgets in both directions: what is set on the form model must
 * show in the widgets, and input sent to the windows must arrive in the model's properties and
 * handlers. The fixture installs the backend before it creates the form, because the tests look up
 * each control's widget through that backend. Modal dialogs block the call that opens them, so
 * those tests start a QTimer first, and its slot finds and answers the dialog from inside the
 * dialog's own event loop. The language tests set up their own backend, since the locale variables
 * have to be in place before it exists.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include "platform/forms/forms.h"
#include "qt/qt_backend.h"
#include "qt_user.h"
#include "support/scratch.h"

using namespace forms;

namespace {

// A form with three pages, of which only the first holds controls. The button belongs to no page
// and starts at y 265, below the pages' lower edge at 260, so it can be clicked whichever page is
// up. Parents are made before the controls that name them.
struct Window : TForm {
  Window() : TForm("Window") {
    set_bounds(0, 0, 400, 300);
    pages = make<TPageControl>(nullptr, "pages");
    pages->set_bounds(0, 0, 400, 260);
    page1 = make<TTabSheet>(pages, "page1");
    page1->set_caption("Eins");
    page2 = make<TTabSheet>(pages, "page2");
    page2->set_caption("Zwei");
    page3 = make<TTabSheet>(pages, "page3");
    page3->set_caption("Drei");
    edit = make<TEdit>(page1, "edit");
    edit->set_bounds(10, 10, 100, 24);
    edit->set_max_length(6);
    other = make<TEdit>(page1, "other");
    other->set_bounds(10, 40, 100, 24);
    combo = make<TComboBox>(page1, "combo");
    combo->set_bounds(10, 70, 100, 24);
    combo->set_items({"AUS", "EIN"});
    // Starts on "EIN", so a later pick of index 0 is a real change.
    combo->set_item_index(1);
    check = make<TCheckBox>(page1, "check");
    check->set_bounds(10, 100, 100, 24);
    heading = make<TLabel>(page1, "heading");
    heading->set_bounds(10, 130, 100, 20);
    heading->set_caption("Sensor 2");
    group = make<TGroupBox>(page1, "group");
    group->set_bounds(200, 10, 180, 120);
    group->set_caption("Sensor 1");
    inside = make<TLabel>(group, "inside");
    inside->set_bounds(10, 20, 100, 20);
    inside->set_caption("SYS_ERR");
    inside_edit = make<TEdit>(group, "inside_edit");
    inside_edit->set_bounds(10, 50, 100, 24);
    inside_button = make<TButton>(group, "inside_button");
    inside_button->set_bounds(10, 80, 100, 28);
    button = make<TButton>(nullptr, "button");
    button->set_bounds(10, 265, 100, 28);
    button->set_caption("Lesen");
  }
  TPageControl* pages;
  TTabSheet *page1, *page2, *page3;
  TEdit *edit, *other;
  TComboBox* combo;
  TCheckBox* check;
  TLabel* heading;
  TGroupBox* group;
  TLabel* inside;
  TEdit* inside_edit;
  TButton* inside_button;
  TButton* button;
};

class QtBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application().set_backend(std::make_unique<qtui::QtBackend>());
    // win is null until create_form fills it in, so nothing may use it earlier.
    Application().create_form(win);
    win->show();
    // Qt gives keyboard focus only within the active window. Activating it here and running the
    // queue once lets the tests rely on focus from their first click.
    QApplication::setActiveWindow(qtui::QtBackend::widget_of(*win));
    QApplication::processEvents();
  }
  void TearDown() override { Application().set_backend(nullptr); }
  template <class W>
  W* widget(const TControl& c) {
    // An unchecked cast: W has to be the class the backend really uses for this control, as a
    // wrong one is not reported as null.
    return static_cast<W*>(qtui::QtBackend::widget_of(c));
  }
  Window* win = nullptr;
};

// No events are processed between a setter and its check, so the backend has to update the widget
// within the setter call itself.
TEST_F(QtBackendTest, WidgetTreeFollowsTheModel) {
  EXPECT_EQ(widget<QComboBox>(*win->combo)->count(), 2);
  EXPECT_EQ(widget<QComboBox>(*win->combo)->currentText(), "EIN");
  win->edit->set_text("a text longer than six");  // the limit is for typing only
  EXPECT_EQ(widget<QLineEdit>(*win->edit)->text(), "a text longer than six");
  win->edit->set_text("");
  auto* tabs = widget<QTabWidget>(*win->pages);
  EXPECT_EQ(tabs->tabText(1), "Zwei");
  win->page2->set_tab_visible(false);
  // Pages count from 0 in the order they were made, and a hidden page keeps its place: page2 is
  // still index 1.
  EXPECT_FALSE(tabs->isTabVisible(1));
  win->check->set_checked(true);
  EXPECT_TRUE(widget<QCheckBox>(*win->check)->isChecked());
  win->button->set_enabled(false);
  EXPECT_FALSE(widget<QPushButton>(*win->button)->isEnabled());
  win->other->set_visible(false);
  EXPECT_FALSE(widget<QLineEdit>(*win->other)->isVisible());
  win->edit->set_text("12,5");
  EXPECT_EQ(widget<QLineEdit>(*win->edit)->text(), "12,5");
}

TEST_F(QtBackendTest, UserInputReachesTheModelOnce) {
  int clicks = 0, changes = 0, exits = 0, picks = 0;
  win->button->on_click = [&](TObject* s) {
    EXPECT_EQ(s, win->button);
    ++clicks;
  };
  win->edit->on_change = [&](TObject*) { ++changes; };
  win->edit->on_exit = [&](TObject*) { ++exits; };
  // The key comes by reference, and setting it to 0 swallows it. Of "7x" only the 7 gets in, which
  // is why one change is counted and not two.
  win->edit->on_key_press = [](TObject*, char32_t& k) {
    if (k == U'x') k = 0;
  };
  win->combo->on_change = [&](TObject*) { ++picks; };

  QWindow* window = widget<QWidget>(*win)->windowHandle();
  qt_user::click_through_window(*win->edit);
  qt_user::type_through_window(window, "7x");
  EXPECT_EQ(win->edit->text(), "7");
  EXPECT_EQ(changes, 1);
  // The field already holds "7", so five more characters fit: 1 to 5 are taken, 6 and 7 are
  // dropped, leaving "712345".
  qt_user::type_through_window(window, "1234567");  // max length 6
  EXPECT_EQ(win->edit->text(), "712345");
  EXPECT_EQ(widget<QLineEdit>(*win->edit)->text(), "712345");
  changes = 1;
  EXPECT_EQ(exits, 0);
  qt_user::click_through_window(*win->other);
  QApplication::processEvents();
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(win->active_control(), win->other);

  // The focus is on the other edit by now, so this click must not count a second exit for the
  // first one.
  qt_user::click_through_window(*win->button);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(exits, 1);

  // Qt emits activated for a user's choice, not for a change made by code. Emitting it by hand
  // leaves the widget's own index at 1, so the 0 found in the model can only come from the
  // signal's argument.
  emit widget<QComboBox>(*win->combo)->activated(0);
  EXPECT_EQ(win->combo->item_index(), 0);
  EXPECT_EQ(picks, 1);
}

// Enter and Escape that the focused widget leaves to its window click the window's default and
// cancel buttons; Escape in the open list of a combo box only closes the list.
TEST_F(QtBackendTest, EnterAndEscapeLeftByTheFocusedWidgetClickTheWindowsButtons) {
  win->button->set_default(true);
  win->inside_button->set_cancel(true);
  std::vector<std::string> clicks;
  // Both buttons write to one list, so the checks below see which button was clicked as well as
  // how often and in what order.
  for (TButton* b : {win->button, win->inside_button})
    b->on_click = [&clicks](TObject* s) { clicks.push_back(static_cast<TButton*>(s)->name()); };
  // Keys are sent to the window, not to a widget. Qt passes them to the focused widget first, and
  // what that one ignores travels on up to the window, which is the route under test.
  QWindow* window = widget<QWidget>(*win)->windowHandle();

  qt_user::click_through_window(*win->edit);
  ASSERT_EQ(win->active_control(), win->edit);
  QTest::keyClick(window, Qt::Key_Return);
  EXPECT_EQ(clicks, std::vector<std::string>{"button"});

  // A click opens the combo box's list.
  auto* combo = widget<QComboBox>(*win->combo);
  qt_user::click_through_window(*win->combo);
  QApplication::processEvents();
  ASSERT_TRUE(combo->view()->isVisible());
  // The open list is a popup with a window of its own, so Escape has to go to that window's
  // handle.
  QTest::keyClick(combo->view()->window()->windowHandle(), Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_FALSE(combo->view()->isVisible());
  EXPECT_EQ(clicks, std::vector<std::string>{"button"});

  // With the list closed the same key has nothing left to close in the combo box and reaches the
  // cancel button. The focus stays on the combo box, as the button is clicked without being
  // focused.
  QTest::keyClick(window, Qt::Key_Escape);
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces; the one-element lists above do not need them.
  EXPECT_EQ(clicks, (std::vector<std::string>{"button", "inside_button"}));
  EXPECT_EQ(win->active_control(), win->combo);
}

// The page the widget shows is the model's active page, and that is never a hidden one.
void expect_shows(QTabWidget* tabs, const TPageControl& pc, const TTabSheet* page) {
  // Both sides are compared, since the widget could show one page while the model names another.
  // Hidden pages count in the index, so page3 is 2 even while page2 is hidden.
  EXPECT_EQ(pc.active_page(), page);
  EXPECT_EQ(tabs->currentIndex(), pc.active_page()->page_index());
}

TEST_F(QtBackendTest, HiddenPageCannotBeReached) {
  auto* tabs = widget<QTabWidget>(*win->pages);
  win->page2->set_tab_visible(false);
  QApplication::processEvents();
  expect_shows(tabs, *win->pages, win->page1);

  // Going forward from index 0 has to skip the hidden 1 and land on 2; going back has to skip it
  // again.
  QTest::keyClick(tabs, Qt::Key_Tab, Qt::ControlModifier);
  expect_shows(tabs, *win->pages, win->page3);
  QTest::keyClick(tabs, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  expect_shows(tabs, *win->pages, win->page1);

  QTabBar* bar = tabs->tabBar();
  // One wheel notch each way. The checks ask only that page2 is not reached and that both sides
  // agree, so they hold whether or not the tab bar reacts to the wheel.
  for (int delta : {-120, 120}) {
    QPoint at = bar->tabRect(0).center();
    QWheelEvent wheel(at, bar->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(bar, &wheel);
    EXPECT_NE(win->pages->active_page(), win->page2);
    EXPECT_EQ(tabs->currentIndex(), win->pages->active_page()->page_index());
  }

  // The tab's mnemonic: Alt+Z brings page 2 up while it is shown, and nothing once it is hidden.
  win->page2->set_caption("&Zwei");
  win->page2->set_tab_visible(true);
  QTest::keyClick(widget<QWidget>(*win), Qt::Key_Z, Qt::AltModifier);
  expect_shows(tabs, *win->pages, win->page2);
  // Page 1 is brought up before page 2 is hidden, so the check after the key press is about the
  // mnemonic alone and not about hiding the active page.
  win->pages->set_active_page(win->page1);
  win->page2->set_tab_visible(false);
  QTest::keyClick(widget<QWidget>(*win), Qt::Key_Z, Qt::AltModifier);
  expect_shows(tabs, *win->pages, win->page1);

  // This goes past the model straight to the widget, so the backend has to notice the change and
  // put the widget back on page 1.
  tabs->setCurrentIndex(1);  // any change on the widget side
  expect_shows(tabs, *win->pages, win->page1);
  win->pages->set_active_page(win->page2);  // and on the model's side
  expect_shows(tabs, *win->pages, win->page1);
}

TEST_F(QtBackendTest, DisabledLabelIsGreyedAsTheStyleDrawsIt) {
  TFont f = win->heading->font();
  // An explicit black is the hard case: applied to every colour group of the palette, it would
  // also blacken the disabled text.
  f.color = 0x000000;  // clBlack, as the live windows' headings have it
  win->heading->set_font(f);
  win->heading->set_enabled(false);
  auto* l = widget<QLabel>(*win->heading);
  EXPECT_EQ(l->palette().color(QPalette::Disabled, QPalette::WindowText),
            QApplication::palette().color(QPalette::Disabled, QPalette::WindowText));
  // Guards the comparison above: if the style's disabled colour were black itself, equality would
  // prove nothing.
  EXPECT_NE(l->palette().color(QPalette::Disabled, QPalette::WindowText), QColor(Qt::black));
  EXPECT_EQ(l->palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::black));
}

// A disabled edit is filled as the style fills disabled edits, whatever colour it has when enabled;
// the enabled fill stays the control's own.
TEST_F(QtBackendTest, DisabledEditIsFilledAsTheStyleFillsIt) {
  // Two system colours, which follow the application's palette, and one fixed colour. 0x00FFFF is
  // expected as red 0x00, green 0xFF, blue 0xFF, so the highest of the three bytes is red.
  for (TColor colour : {clWindow, clBtnFace, TColor{0x00FFFF}}) {
    win->edit->set_color(colour);
    win->edit->set_enabled(false);
    // A palette holds the colours of all states at once, so the enabled fill can be read from the
    // Active group while the edit is still disabled.
    const QPalette pal = widget<QLineEdit>(*win->edit)->palette();
    EXPECT_EQ(pal.color(QPalette::Disabled, QPalette::Base),
              QApplication::palette().color(QPalette::Disabled, QPalette::Base))
        << std::hex << colour;
    const QColor own = colour == clWindow    ? QApplication::palette().color(QPalette::Base)
                       : colour == clBtnFace ? QApplication::palette().color(QPalette::Window)
                                             : QColor(0x00, 0xFF, 0xFF);
    EXPECT_EQ(pal.color(QPalette::Active, QPalette::Base), own) << std::hex << colour;
    win->edit->set_enabled(true);
  }
}

// A disabled group takes no input, while what it holds is drawn as its own state says, so the
// values of a display-only group stay readable.
TEST_F(QtBackendTest, ADisabledGroupTakesNoInputButItsValuesStayReadable) {
  int clicks = 0;
  win->inside_button->on_click = [&](TObject*) { ++clicks; };
  win->group->set_enabled(false);
  QApplication::processEvents();
  // Qt disables all children of a disabled widget, so these two checks fail if the backend simply
  // disables the group's widget. Input has to be kept out in some other way.
  EXPECT_TRUE(widget<QLabel>(*win->inside)->isEnabled());
  EXPECT_TRUE(widget<QLineEdit>(*win->inside_edit)->isEnabled());
  qt_user::click_through_window(*win->inside_button);
  EXPECT_EQ(clicks, 0);
  qt_user::click_through_window(*win->inside_edit);
  // Typed text goes to whatever has the focus, so an empty edit here also depends on the click
  // before it not having moved the focus in.
  qt_user::type_through_window(widget<QWidget>(*win)->windowHandle(), "12");
  EXPECT_EQ(win->inside_edit->text(), "");
  EXPECT_FALSE(widget<QLineEdit>(*win->inside_edit)->hasFocus());
  // Enabling the group again must bring the input back. The count of exactly 1 also shows that the
  // earlier click was not kept and delivered late.
  win->group->set_enabled(true);
  qt_user::click_through_window(*win->inside_button);
  EXPECT_EQ(clicks, 1);
}

// The edit of a disabled group opens no context menu, whose Paste would put text into it.
TEST_F(QtBackendTest, ADisabledGroupsEditOpensNoContextMenu) {
  win->group->set_enabled(false);
  QApplication::processEvents();
  auto* edit = widget<QLineEdit>(*win->inside_edit);
  bool menu = false;
  // Queued before the event is sent, so it fires whether a menu runs its own event loop or just
  // pops up and returns. Closing the menu keeps a failing test from hanging.
  QTimer::singleShot(0, [&] {
    if (QWidget* p = QApplication::activePopupWidget()) {
      menu = true;
      p->close();
    }
  });
  // Sent to the edit itself and not through the window, so the result does not rest on the click
  // being stopped on its way there.
  QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(edit, &e);
  QApplication::processEvents();
  EXPECT_FALSE(menu);
}

// Answers every box that comes up while run runs and gives the middle of each.
std::vector<QPoint> box_centres(const std::function<void()>& run) {
  std::vector<QPoint> centres;
  QTimer answer;
  // The box blocks run(), but its event loop still fires this timer. A box not yet visible is left
  // for the next tick, because its position may not be final, and the position is read before the
  // click that closes it.
  QObject::connect(&answer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      if (!box->isVisible()) return;
      centres.push_back(box->frameGeometry().center());
      box->defaultButton()->click();
    }
  });
  answer.start(5);
  run();
  return centres;
}

TEST_F(QtBackendTest, BoxesComeUpInTheMiddleOfTheirWindow) {
  QWidget* w = widget<QWidget>(*win);
  // The middle is taken after the move, from the frame with its title bar, as box_centres measures
  // the boxes too.
  w->move(300, 150);
  QApplication::processEvents();
  const QPoint middle = w->frameGeometry().center();
  // The second box follows the first at once, while no window is active.
  auto centres = box_centres([] {
    QApplication::setActiveWindow(nullptr);
    Application().message_box(MsgKind::Confirmation, "Confirm", "Parameter überschreiben?");
    Application().message_box(MsgKind::Information, "Information", "Parameter wurden übertragen.");
  });
  ASSERT_EQ(centres.size(), 2u);
  // The distance is the sum of both offsets in pixels: 2 across and 2 down passes, 3 and 2 does
  // not.
  for (const QPoint& c : centres)
    EXPECT_LE((c - middle).manhattanLength(), 4) << c.x() << "," << c.y();
}

// Drives the file dialog that run() opens: what() acts on it once its folder is listed, then the
// dialog is accepted.
bool drive_file_dialog(const std::function<void(QFileDialog&)>& what,
                       const std::function<bool()>& run) {
  QTimer t;
  bool done = false;
  int ticks = 0;
  QObject::connect(&t, &QTimer::timeout, [&] {
    auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dlg || !dlg->isVisible() || done) return;
    auto* view = dlg->findChild<QListView*>("listView");
    // Qt's file system model reads a folder in the background, so the list is empty at first and a
    // pick from it would find nothing.
    if (!view || view->model()->rowCount(view->rootIndex()) == 0) {
      // The folder is still being read; after 2 s its file is taken as not listed.
      if (++ticks < 400) return;
      ADD_FAILURE() << "the dialog does not list the folder's file";
      done = true;
      QMetaObject::invokeMethod(dlg, "reject");
      return;
    }
    // Set before what() runs, because the timer may fire again while events are processed there or
    // while the dialog closes; later ticks then do nothing.
    done = true;
    what(*dlg);
    // Called by name because accept is protected in QFileDialog.
    QMetaObject::invokeMethod(dlg, "accept");
  });
  t.start(5);
  return run();
}

// "*.*" means every file, names without a dot too (programs, a log file named "notes").
TEST_F(QtBackendTest, TheFileDialogTellsANamePickedFromTheListFromATypedOne) {
  support::ScratchDir dir;
  {
    std::FILE* f = std::fopen(dir.path("notes").c_str(), "w");
    std::fclose(f);
  }
  // Each call builds a new dialog, so the typed and the picked run share only the folder. A
  // cancelled dialog gives a text that cannot equal either expected path.
  auto choose = [&](const std::function<void(QFileDialog&)>& what) {
    TSaveDialog d(nullptr, "log_dialog");
    d.initial_dir = dir.dir().string();
    d.default_ext = "csv";
    d.filter = "All Files(*.*)|*.*";
    d.existing_name = TExistingName::kept_when_picked;
    if (!drive_file_dialog(what, [&] { return d.execute(); })) return std::string("(cancelled)");
    return d.file_name;
  };
  const std::string typed = choose([](QFileDialog& dlg) {
    // The filter keeps the system's own text.
    EXPECT_TRUE(dlg.nameFilters().value(0).startsWith("All Files(*.*)"))
        << dlg.nameFilters().value(0).toStdString();
    auto* edit = dlg.findChild<QLineEdit*>("fileNameEdit");
    // An ASSERT inside the lambda leaves only the lambda; drive_file_dialog still accepts the
    // dialog, so the test goes on and ends.
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, "notes");
  });
  // A file called "notes" exists, yet the typed name still gets the default extension. Only the
  // pick from the list below keeps the name as it is.
  EXPECT_EQ(typed, dir.path("notes.csv"));
  const std::string picked = choose([](QFileDialog& dlg) {
    auto* view = dlg.findChild<QListView*>("listView");
    const QModelIndexList hit = view->model()->match(view->model()->index(0, 0, view->rootIndex()),
                                                     Qt::DisplayRole, "notes", 1, Qt::MatchExactly);
    ASSERT_FALSE(hit.isEmpty());
    // The row must be scrolled into view first, as visualRect gives a place within the viewport
    // and a click outside it would hit nothing.
    view->scrollTo(hit.first());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(hit.first()).center());
  });
  EXPECT_EQ(picked, dir.path("notes"));
}

// The environment's locale variables, set for the life of the object and put back afterwards.
class ScopedLocaleEnv {
 public:
  explicit ScopedLocaleEnv(const std::vector<std::pair<const char*, const char*>>& set) {
    // All four variables are cleared, not just those the case sets, so a locale of the machine
    // running the tests cannot leak in. With an empty list no language is set at all.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) {
      const char* v = std::getenv(var);
      // The value is copied, since the pointer from getenv may not outlive the changes below.
      // nullopt marks a variable that was not set, which differs from one set to an empty text.
      saved_.push_back({var, v ? std::optional<std::string>(v) : std::nullopt});
      unsetenv(var);
    }
    for (const auto& [var, value] : set) setenv(var, value, 1);
  }
  ~ScopedLocaleEnv() {
    for (const auto& [var, value] : saved_) {
      if (value)
        setenv(var, value->c_str(), 1);
      else
        unsetenv(var);
    }
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

struct QtTextsCase {
  const char* what;
  std::vector<std::pair<const char*, const char*>> env;
  const char* look_in;  // the file dialog's folder label
  const char* save;     // its accepting button
  const char* cancel;   // its cancelling button
};

// Makes googletest print the case's name in its messages instead of the raw bytes of the struct.
void PrintTo(const QtTextsCase& c, std::ostream* os) { *os << c.what; }

class QtTexts : public ::testing::TestWithParam<QtTextsCase> {};

// Qt's own texts follow the language of the desktop; the boxes keep the texts the program gives
// them.
TEST_P(QtTexts, FollowTheDesktopLanguage) {
  const QtTextsCase& c = GetParam();
  // Must come before the backend is created, and lives until the end of the test, so the variables
  // are put back only after the backend is gone.
  ScopedLocaleEnv env(c.env);
  Application().set_backend(std::make_unique<qtui::QtBackend>());
  Window* win = nullptr;
  Application().create_form(win);
  win->show();
  QApplication::processEvents();

  support::ScratchDir dir;
  // These stay empty if a part of the dialog is not found by its object name, and then the
  // comparisons fail, as no case expects an empty text.
  QString look_in, save, cancel;
  QTimer t;
  QObject::connect(&t, &QTimer::timeout, [&] {
    auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dlg || !dlg->isVisible()) return;
    if (auto* l = dlg->findChild<QLabel*>("lookInLabel")) look_in = l->text();
    if (auto* box = dlg->findChild<QDialogButtonBox*>("buttonBox")) {
      for (QAbstractButton* b : box->buttons()) {
        // The buttons are told apart by role, since their texts are what is being tested and
        // differ by language.
        if (box->buttonRole(b) == QDialogButtonBox::AcceptRole) save = b->text();
        if (box->buttonRole(b) == QDialogButtonBox::RejectRole) cancel = b->text();
      }
    }
    QMetaObject::invokeMethod(dlg, "reject");
  });
  t.start(5);
  TSaveDialog d(nullptr, "save_dialog");
  d.initial_dir = dir.dir().string();
  // The result is of no interest: the timer rejects the dialog on the first tick that finds it
  // visible.
  d.execute();
  EXPECT_EQ(look_in.toStdString(), c.look_in);
  EXPECT_EQ(save.toStdString(), c.save);
  EXPECT_EQ(cancel.toStdString(), c.cancel);

  QStringList buttons;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    for (QAbstractButton* b : box->buttons()) buttons << b->text();
    box->defaultButton()->click();
  });
  answer.start(5);
  Application().message_box(MsgKind::Confirmation, "Confirm", "Parameter überschreiben?");
  // Expected in English for every case, German and French ones included.
  EXPECT_EQ(buttons, QStringList({"OK", "Cancel"}));
  Application().set_backend(nullptr);
}

// The cases fix the order of precedence: LC_ALL beats LC_MESSAGES, which beats LANG. French in
// LC_MESSAGES wins over a German LANG but loses to a German LC_ALL, while "C" and no setting at
// all both give English. The first field becomes part of the test's name, so it has to be unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Desktops, QtTexts,
    ::testing::Values(
        QtTextsCase{"lang_de", {{"LANG", "de_DE.UTF-8"}}, "Suchen in:", "S&peichern", "Abbrechen"},
        QtTextsCase{"messages_fr_over_lang_de",
                    {{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}},
                    "Voir dans :",
                    "&Enregistrer",
                    "Annuler"},
        QtTextsCase{"all_de_over_messages_fr",
                    {{"LC_ALL", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}},
                    "Suchen in:",
                    "S&peichern",
                    "Abbrechen"},
        QtTextsCase{"lang_c", {{"LANG", "C"}}, "Look in:", "&Save", "Cancel"},
        QtTextsCase{"none", {}, "Look in:", "&Save", "Cancel"}),
    [](const ::testing::TestParamInfo<QtTextsCase>& i) { return std::string(i.param.what); });

}  // namespace
