/*
 * Drives forms and their controls through a headless application and checks the events, focus,
 * modal results and layout that follow. The fixture creates two forms through Application(), shows
 * only the main one, and offers a scripted user whose clicks, keys and closes stand in for a
 * person. Handlers made by log() append "what:name" to one shared list, so a single comparison
 * covers which events came, from which sender and in what order. Steps for a modal window must be
 * queued before the call that opens it, because that call returns only once the window has ended.
 * The FileDialogFilter tests need no form and run without the fixture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "support/headless.h"
#include "support/scratch.h"

using namespace forms;

namespace {

// Main form with a control for each focus case: plain edits, a hidden one, a disabled one, and one
// on a page that is not active at first. Tests reach the controls through the plain pointers,
// which nothing here deletes.
struct TestForm : TForm {
  TestForm() : TForm("TestForm") {
    edit1 = make<TEdit>(nullptr, "edit1");
    edit2 = make<TEdit>(nullptr, "edit2");
    hidden = make<TEdit>(nullptr, "hidden");
    hidden->set_visible(false);
    disabled = make<TEdit>(nullptr, "disabled");
    disabled->set_enabled(false);
    button = make<TButton>(nullptr, "button");
    check = make<TCheckBox>(nullptr, "check");
    combo = make<TComboBox>(nullptr, "combo");
    combo->set_items({"a", "b", "c"});
    pages = make<TPageControl>(nullptr, "pages");
    // The focus test counts on page1, not page2, being the active page at the start, and on page1
    // being there to take over when page2's tab is hidden.
    page1 = make<TTabSheet>(pages, "page1");
    page2 = make<TTabSheet>(pages, "page2");
    on_page2 = make<TEdit>(page2, "on_page2");
    timer = make_component<TTimer>("timer");
    timer->set_enabled(false);
  }
  TEdit *edit1, *edit2, *hidden, *disabled, *on_page2;
  TButton* button;
  TCheckBox* check;
  TComboBox* combo;
  TPageControl* pages;
  TTabSheet *page1, *page2;
  TTimer* timer;
};

// The form that tests run with show_modal(). A click on ok ends that call with mrOk through the
// button's modal_result alone, without a click handler.
struct Dialog : TForm {
  Dialog() : TForm("Dialog") {
    ok = make<TButton>(nullptr, "ok");
    ok->modal_result = mrOk;
    timer = make_component<TTimer>("tick");
    // Off until a test starts it, so no tick is counted before its handler and interval are set.
    timer->set_enabled(false);
  }
  TButton* ok;
  TTimer* timer;
};

class FormsTest : public ::testing::Test {
 protected:
  // create_form fills in the pointer it is given. The form created first is the one
  // ClosingTheMainFormEndsTheLoop treats as the main form; dialog stays hidden until a test shows
  // it.
  void SetUp() override {
    Application().create_form(form);
    Application().create_form(dialog);
    form->show();
  }
  // Must stay above user, which refers into it: members are initialized in the order of their
  // declaration.
  headless::HeadlessApp app;
  headless::User& user = app.user;
  TestForm* form = nullptr;
  Dialog* dialog = nullptr;
  std::vector<std::string> events;
  // The handler keeps this, so it may run only while the fixture lives, and its sender must be a
  // TComponent. On check, log("click") records "click:check".
  TNotifyEvent log(const std::string& what) {
    return [this, what](TObject* s) {
      events.push_back(what + ":" + dynamic_cast<TComponent*>(s)->name());
    };
  }
};

TEST_F(FormsTest, CheckBoxRaisesClickOnlyWhenItsStateChanges) {
  form->check->on_click = log("click");
  // The box starts unchecked, so this raises nothing. The next call (false to true) gives the
  // first click, the repeated one nothing, and the user's click turns the box off again for the
  // second.
  form->check->set_checked(false);
  form->check->set_checked(true);
  form->check->set_checked(true);
  user.click(*form->check);
  EXPECT_EQ(events, (std::vector<std::string>{"click:check", "click:check"}));
  EXPECT_FALSE(form->check->checked());
}

TEST_F(FormsTest, SettingEditTextRaisesChangeWithSender) {
  form->edit1->on_change = log("change");
  form->edit1->set_text("12");
  form->edit1->set_text("12");  // unchanged: nothing
  // One key adds one character to "12" and raises one change, the second in the list.
  user.type(*form->edit1, "3");
  EXPECT_EQ(events, (std::vector<std::string>{"change:edit1", "change:edit1"}));
  EXPECT_EQ(form->edit1->text(), "123");
}

TEST_F(FormsTest, ComboSelectionByCodeRaisesNothingButUserPickRaisesClickThenChange) {
  form->combo->on_click = log("click");
  form->combo->on_change = log("change");
  form->combo->set_item_index(2);
  EXPECT_TRUE(events.empty());
  // "b" has index 1 in the list a, b, c, so the pick also replaces the index 2 set by code.
  user.pick(*form->combo, "b");
  EXPECT_EQ(events, (std::vector<std::string>{"click:combo", "change:combo"}));
  EXPECT_EQ(form->combo->item_index(), 1);
  // An index past the last item is not clamped to it but clears the selection: -1 and an empty
  // text.
  form->combo->set_item_index(7);  // outside the list
  EXPECT_EQ(form->combo->item_index(), -1);
  EXPECT_EQ(form->combo->text(), "");
}

TEST_F(FormsTest, KeyFilterCanDropKeysAndMaxLengthCountsCharacters) {
  // The key comes by reference; setting it to 0 tells the edit to drop it.
  form->edit1->on_key_press = [](TObject*, char32_t& k) {
    if (k == U'x') k = 0;
  };
  form->edit1->set_max_length(3);
  // Of the six characters both x are dropped, then a, ä and b fill the limit of three and c finds
  // no room. Counted in UTF-8 bytes, "aäb" would be four long and b would be refused too.
  user.type(*form->edit1, "axäxbc");
  EXPECT_EQ(form->edit1->text(), "aäb");
  // Backspace must work in a full edit as well: it takes one character off instead of needing room
  // for one.
  user.type(*form->edit1, "\b");
  EXPECT_EQ(form->edit1->text(), "aä");
}

TEST_F(FormsTest, ExitRunsWhenFocusMovesToAnotherControlOfTheForm) {
  form->edit1->on_exit = log("exit");
  form->edit1->on_enter = log("enter");
  form->button->on_click = log("click");
  // Typing focuses the edit first, which is where the enter event comes from.
  user.type(*form->edit1, "5");
  user.click(*form->button);  // the click moves the focus first
  EXPECT_EQ(events, (std::vector<std::string>{"enter:edit1", "exit:edit1", "click:button"}));
}

TEST_F(FormsTest, MenusAndModalWindowsDoNotMoveTheFocus) {
  form->edit1->on_exit = log("exit");
  // The focus has to be in edit1 beforehand; otherwise an unwanted move could not show up as
  // "exit:edit1" in the list.
  user.focus(*form->edit1);
  TPopupMenu* menu = form->make_component<TPopupMenu>("menu");
  TMenuItem* item = menu->add("item1", "Item", 4);
  item->on_click = log("menu");
  menu->popup(10, 10);
  user.choose(*item);
  // Queued before show_modal(), which would otherwise wait with nobody to click ok. The cast holds
  // because dialog is the only form shown modally here.
  user.on_modal([&](TForm& f) { user.click(*static_cast<Dialog&>(f).ok); });
  dialog->show_modal();
  EXPECT_EQ(events, (std::vector<std::string>{"menu:item1"}));
  EXPECT_EQ(form->active_control(), form->edit1);
  EXPECT_EQ(item->tag(), 4);
}

TEST_F(FormsTest, HiddenDisabledAndUnshownControlsNeverTakeTheFocus) {
  EXPECT_FALSE(form->focus_control(form->hidden));
  EXPECT_FALSE(form->focus_control(form->disabled));
  EXPECT_FALSE(form->focus_control(form->on_page2));  // its page is not the active one
  // Activating its page is enough to make the edit focusable; the edit itself is not changed.
  form->pages->set_active_page(form->page2);
  EXPECT_TRUE(form->focus_control(form->on_page2));
  form->page2->set_tab_visible(false);  // the hidden tab gives way to the next visible one
  EXPECT_EQ(form->pages->active_page(), form->page1);
  // Nobody hid the edit itself: showing() also depends on the page it sits on.
  EXPECT_FALSE(form->on_page2->showing());
}

TEST_F(FormsTest, ShowModalReturnsResultAndLeavesFormHiddenWhileTimersRunInside) {
  int ticks = 0;
  dialog->timer->on_timer = [&](TObject*) { ++ticks; };
  // With an interval of 500, advancing 1600 gives three ticks (500, 1000, 1500), and advancing
  // another 1000 inside the message box gives two more (2000, 2500), hence the 5 at the end.
  dialog->timer->set_interval(500);
  dialog->timer->set_enabled(true);
  user.on_modal([&](TForm& f) {
    EXPECT_TRUE(f.visible());
    EXPECT_FALSE(Application().accepts_input(form));  // only the modal form takes input
    user.advance(1600);
    // A box opened by the dialog blocks it too, while its timers keep running.
    user.answer(mrOk, [&] {
      EXPECT_FALSE(Application().accepts_input(dialog));
      user.advance(1000);
    });
    // Uses up the answer queued just above, which therefore has to come first. The dialog takes
    // input again once the box is gone, so the click on ok below gets through.
    Application().message_box(MsgKind::Information, "Information", "x");
    user.click(*dialog->ok);
  });
  EXPECT_EQ(dialog->show_modal(), mrOk);
  EXPECT_FALSE(dialog->visible());
  EXPECT_EQ(ticks, 5);
  // An ASSERT, so that boxes()[0] is not read from an empty list.
  ASSERT_EQ(user.boxes().size(), 1u);
  EXPECT_EQ(user.boxes()[0].title, "Information");
}

TEST_F(FormsTest, TitleBarCloseOfModalFormCancels) {
  // Starts with a value other than the expected one, so caHide can only come from the close: it is
  // the action proposed to the handler, which here leaves it alone.
  TCloseAction seen = TCloseAction::caNone;
  dialog->on_close = [&](TObject*, TCloseAction& a) { seen = a; };
  user.on_modal([&](TForm& f) { user.close(f); });
  EXPECT_EQ(dialog->show_modal(), mrCancel);
  EXPECT_EQ(seen, TCloseAction::caHide);
}

TEST_F(FormsTest, CloseHandlerRunsOnceHoweverAModalWindowEndsAndMayKeepItOpen) {
  int closes = 0;
  bool keep_open = true;
  dialog->on_close = [&](TObject*, TCloseAction& a) {
    ++closes;
    if (keep_open) a = TCloseAction::caNone;
    // Cleared on the first call, so just the first close is refused.
    keep_open = false;
  };
  // The button's modal result ends the loop; the handler refuses once, then lets it close.
  user.on_modal([&](TForm&) { user.click(*dialog->ok); });
  // Steps are used in the order they were queued. This one is reached only because the refused
  // close left the window open and the modal loop running.
  user.on_modal([&](TForm& f) {
    EXPECT_TRUE(f.visible());
    user.close(f);
  });
  // The mrOk of the refused click does not survive; the result belongs to the close that went
  // through.
  EXPECT_EQ(dialog->show_modal(), mrCancel);
  EXPECT_EQ(closes, 2);
  closes = 0;
  // keep_open is false by now, so a single click closes the dialog and the handler counts one
  // call.
  user.on_modal([&](TForm&) { user.click(*dialog->ok); });
  EXPECT_EQ(dialog->show_modal(), mrOk);
  EXPECT_EQ(closes, 1);
}

TEST_F(FormsTest, ClosingTheMainFormEndsTheLoop) {
  bool closed = false;
  form->on_close = [&](TObject*, TCloseAction&) { closed = true; };
  // run() does not return until the loop ends, so the close has to be scripted to happen inside
  // it.
  app.backend.main_loop_script = [&] { user.close(*form); };
  Application().run();
  EXPECT_TRUE(closed);
  EXPECT_TRUE(Application().terminated());
  EXPECT_FALSE(form->visible());
}

// A dialog with a default button "ok", a cancel button "cancel" and a plain button "other".
struct KeyDialog : TForm {
  KeyDialog() : TForm("KeyDialog") {
    edit = make<TEdit>(nullptr, "edit");
    // ok and cancel sit in the box, edit and other directly on the form. Disabling the box thus
    // puts cancel out of reach without touching its own enabled flag, as escape_group_disabled
    // needs.
    box = make<TGroupBox>(nullptr, "box");
    ok = make<TButton>(box, "ok");
    ok->modal_result = mrOk;
    ok->set_default(true);
    cancel = make<TButton>(box, "cancel");
    cancel->modal_result = mrCancel;
    cancel->set_cancel(true);
    other = make<TButton>(nullptr, "other");
  }
  TEdit* edit;
  TGroupBox* box;
  TButton *ok, *cancel, *other;
};

// One key press on a new dialog and what must come of it. result stays mrNone when no button is
// clicked, but also when the clicked one carries no modal result, as with other.
struct KeyCase {
  const char* what;
  const char* focus;  // the control that has the focus
  char32_t key;
  std::function<void(KeyDialog&)> before;  // changes to the dialog before the key
  const char* clicked;                     // the button the key clicks, or ""
  TModalResult result;
};

// Enter clicks the focused button, else the default one; Escape the cancel button; a key falls
// through when its button is hidden or disabled, or when it is neither of the two.
TEST_F(FormsTest, EnterAndEscapeClickTheDialogsButtons) {
  const auto none = [](KeyDialog&) {};
  const KeyCase cases[] = {
      {"enter_in_edit", "edit", U'\r', none, "ok", mrOk},
      {"escape_in_edit", "edit", U'\x1b', none, "cancel", mrCancel},
      {"enter_on_cancel", "cancel", U'\r', none, "cancel", mrCancel},
      {"enter_on_other", "other", U'\r', none, "other", mrNone},
      {"escape_on_ok", "ok", U'\x1b', none, "cancel", mrCancel},
      {"enter_ok_hidden", "edit", U'\r', [](KeyDialog& d) { d.ok->set_visible(false); }, "",
       mrNone},
      {"enter_ok_disabled", "edit", U'\r', [](KeyDialog& d) { d.ok->set_enabled(false); }, "",
       mrNone},
      {"escape_cancel_hidden", "edit", U'\x1b', [](KeyDialog& d) { d.cancel->set_visible(false); },
       "", mrNone},
      {"escape_cancel_disabled", "edit", U'\x1b',
       [](KeyDialog& d) { d.cancel->set_enabled(false); }, "", mrNone},
      {"escape_group_disabled", "edit", U'\x1b', [](KeyDialog& d) { d.box->set_enabled(false); },
       "", mrNone},
      {"other_key", "edit", U'a', none, "", mrNone},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own dialog, so a button hidden or disabled in one case, or a modal result
    // left by it, cannot reach the next.
    KeyDialog* d = nullptr;
    Application().create_form(d);
    d->show();
    std::vector<std::string> clicks;
    // The handlers refer to this round's clicks, so the buttons must not be clicked once the round
    // is over; hide() at its end takes the dialog off the screen.
    for (TButton* b : {d->ok, d->cancel, d->other})
      b->on_click = [&clicks](TObject* s) { clicks.push_back(static_cast<TButton*>(s)->name()); };
    c.before(*d);
    auto* focus = d->find_as<TWinControl>(c.focus);
    user.focus(*focus);
    user.press_key(*d, c.key);
    // An empty clicked stands for no click at all, so it is compared with an empty list, not with
    // a list holding one empty string.
    EXPECT_EQ(clicks,
              c.clicked[0] ? std::vector<std::string>{c.clicked} : std::vector<std::string>{});
    EXPECT_EQ(d->modal_result(), c.result);
    EXPECT_EQ(d->active_control(), focus);  // a click by key leaves the focus where it was
    d->hide();
  }
}

TEST_F(FormsTest, TrackBarRaisesChangeOnlyOnActualMoves) {
  TTrackBar* t = form->make<TTrackBar>(nullptr, "trk");
  // The range is set before the handler, so a move it may cause is not counted.
  t->set_range(1, 4095);
  t->on_change = log("change");
  // 5000 becomes 4095 and raises the one change; setting 4095 again moves nothing and raises
  // nothing.
  t->set_position(5000);  // clamped
  t->set_position(4095);
  EXPECT_EQ(t->position(), 4095);
  EXPECT_EQ(events.size(), 1u);
}

// Aligned controls keep to their edges whatever size the window takes, by code or by the user: top
// and bottom bars across the width, side panels between them, a client control in the rest; a
// hidden one gives its edge up; the controls not aligned keep their place. The resize handler sees
// the new places.
TEST_F(FormsTest, AlignedControlsKeepToTheirEdgesAsTheWindowChangesSize) {
  struct Placed {
    TControl* c;
    TAlign align;
    int l, t, w, h;  // design place in a 400 x 300 window
  };
  // The order matters: the checks below pick controls by index, 1 for bottom, 2 for above_bottom,
  // 3 for left and 5 for client.
  const std::vector<Placed> design = {
      {form->make<TPanel>(nullptr, "top"), TAlign::alTop, 0, 0, 400, 30},
      {form->make<TStatusBar>(nullptr, "bottom"), TAlign::alBottom, 0, 280, 400, 20},
      {form->make<TStatusBar>(nullptr, "above_bottom"), TAlign::alBottom, 0, 270, 400, 10},
      {form->make<TPanel>(nullptr, "left"), TAlign::alLeft, 0, 30, 50, 240},
      {form->make<TPanel>(nullptr, "right"), TAlign::alRight, 360, 30, 40, 240},
      {form->make<TMemo>(nullptr, "client"), TAlign::alClient, 50, 30, 310, 240},
      {form->make<TButton>(nullptr, "free"), TAlign::alNone, 100, 100, 80, 25}};
  form->set_bounds(0, 0, 400, 300);
  for (const Placed& p : design) {
    p.c->set_bounds(p.l, p.t, p.w, p.h);
    p.c->set_align(p.align);
  }
  // Reads the controls anew at each call and gives one "name left,top widthxheight" per control,
  // in the order of design.
  auto places = [&] {
    std::vector<std::string> v;
    for (const Placed& p : design)
      v.push_back(p.c->name() + " " + std::to_string(p.c->left()) + "," +
                  std::to_string(p.c->top()) + " " + std::to_string(p.c->width()) + "x" +
                  std::to_string(p.c->height()));
    return v;
  };
  // Aligning moves nothing yet, since the design places already fill the window: 50 + 310 + 40 =
  // 400 across and 30 + 240 + 10 + 20 = 300 down.
  const std::vector<std::string> at_design = places();
  EXPECT_EQ(at_design, (std::vector<std::string>{"top 0,0 400x30", "bottom 0,280 400x20",
                                                 "above_bottom 0,270 400x10", "left 0,30 50x240",
                                                 "right 360,30 40x240", "client 50,30 310x240",
                                                 "free 100,100 80x25"}));
  std::string bottom_seen;
  form->on_resize = [&](TObject*) {
    bottom_seen = std::to_string(design[1].c->top()) + " " + std::to_string(design[1].c->width());
  };

  // The client takes what the bars leave: 600 - 50 - 40 = 510 wide and 500 - 30 - 20 - 10 = 440
  // high.
  form->user_resized(600, 500);
  EXPECT_EQ(places(), (std::vector<std::string>{"top 0,0 600x30", "bottom 0,480 600x20",
                                                "above_bottom 0,470 600x10", "left 0,30 50x440",
                                                "right 560,30 40x440", "client 50,30 510x440",
                                                "free 100,100 80x25"}));
  EXPECT_EQ(bottom_seen, "480 600");

  // Without the 10 high bar the side panels and the client grow from 440 to 450.
  design[2].c->set_visible(false);
  EXPECT_EQ(design[3].c->height(), 450);
  EXPECT_EQ(design[5].c->height(), 450);
  design[2].c->set_visible(true);

  form->set_bounds(0, 0, 400, 300);
  // Also shows that above_bottom, visible again, got its old edge back above bottom and not below
  // it.
  EXPECT_EQ(places(), at_design);
  EXPECT_EQ(bottom_seen, "280 400");
}

TEST(FileDialogFilter, ANameWithoutExtensionGetsTheDefaultOneUnlessTheDialogKeepsIt) {
  // "/bin/true" exists and has no extension; "plant" in a fresh folder does not exist.
  support::ScratchDir dir;
  const std::string plant = dir.path("plant");
  const std::string folder = dir.dir().string();
  using E = TExistingName;
  // A name that has an extension stays as it is. For one without, gets_ext adds the default even
  // to an existing file, kept_when_picked spares an existing file only if it was picked, and kept
  // spares it either way. A folder does not count as an existing file, so it gets the extension
  // even under kept.
  struct Case {
    E rule;
    std::string chosen;
    bool picked;
    std::string result;
  } cases[] = {
      {E::gets_ext, plant, false, plant + ".cfq"},
      {E::gets_ext, plant + ".old", false, plant + ".old"},
      {E::gets_ext, "/bin/true", false, "/bin/true.cfq"},
      {E::gets_ext, "/bin/true", true, "/bin/true.cfq"},
      {E::kept_when_picked, "/bin/true", false, "/bin/true.cfq"},
      {E::kept_when_picked, "/bin/true", true, "/bin/true"},
      {E::kept_when_picked, plant, true, plant + ".cfq"},
      {E::kept, "/bin/true", false, "/bin/true"},
      {E::kept, plant, false, plant + ".cfq"},
      {E::kept, folder, false, folder + ".cfq"},
  };
  for (const Case& c : cases) {
    TSaveDialog d(nullptr, "d");
    d.default_ext = "cfq";
    d.existing_name = c.rule;
    EXPECT_EQ(with_default_ext(c.chosen, d, c.picked), c.result)
        << c.chosen << " rule " << static_cast<int>(c.rule) << " picked " << c.picked;
  }
  // An open dialog leaves the name alone although it has a default extension: plant does not
  // become plant.cfq.
  TOpenDialog o(nullptr, "o");
  o.default_ext = "cfq";
  EXPECT_EQ(with_default_ext(plant, o, false), plant);
}

TEST(FileDialogFilter, SplitsClassicFilterStrings) {
  TOpenDialog d(nullptr, "d");
  // Labels and patterns alternate between the bars, so four parts make two entries; the pattern in
  // brackets belongs to the label and is not cut off.
  d.filter = "Konfiguration(*.cfq)|*.cfq|All Files(*.*)|*.*";
  auto e = d.filter_entries();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0], (std::pair<std::string, std::string>{"Konfiguration(*.cfq)", "*.cfq"}));
  EXPECT_EQ(e[1].second, "*.*");
}

TEST_F(FormsTest, PrintingWithoutPrinterRaisesAClearError) {
  app.backend.printer_available = false;
  try {
    Printer().begin_doc();
    // FAIL() returns from the test instead of throwing, so the handler below cannot swallow it.
    FAIL() << "begin_doc succeeded without a printer";
  } catch (const EPlatformError& e) {
    EXPECT_NE(std::string(e.what()).find("printer"), std::string::npos);
  }
  // The failed begin_doc() must not leave a print job open.
  EXPECT_FALSE(Printer().printing());
}

}  // namespace
