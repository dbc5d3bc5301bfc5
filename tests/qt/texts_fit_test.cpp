/*
 * Measures, in font pixels, whether the texts on the program's windows fit the Qt widgets that
 * carry them, over several languages and sensor layouts. One function gives the shortfall of a
 * single widget, another gathers the shortfalls of a form's controls, and the fixture reports each
 * as a failure that does not stop the test, so one run lists them together. The windows are
 * reached through globals, so set-up must run first, and captions and image values must be in
 * place before a form is measured.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <string>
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
#include "core/vkd_messages/lang_calib.h"
#include "core/vkd_messages/lang_live.h"
#include "core/vkd_messages/messages.h"
#include "qt/qt_backend.h"
#include "support/main_on_defaults.h"

using namespace forms;
using main_form::Main_Form;

namespace {

// The widest texts the unit's unit registers can hold: four characters of the flow unit, six of
// the quantity unit.
const char* const kFlowUnit = "WWWW";
const char* const kQuantityUnit = "WWWWWW";

// Pixels a widget lacks to show its text whole; 0 when it fits.
int lacking(QWidget* w) {
  const QFontMetrics fm(w->font());
  QStyle* st = w->style();
  // The margin counts on both sides, the indent once. Qt uses a negative indent to mean
  // "automatic", so it is raised to 0 here: 100 px of contents, margin 2 and indent -1 leave 96,
  // and a text of 103 px lacks 7.
  if (auto* l = qobject_cast<QLabel*>(w)) {
    const int have = l->contentsRect().width() - 2 * l->margin() - std::max(l->indent(), 0);
    return std::max(0, fm.horizontalAdvance(l->text()) - have);
  }
  if (auto* c = qobject_cast<QCheckBox*>(w)) {
    const int need = fm.horizontalAdvance(c->text()) +
                     st->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, c) +
                     st->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, c);
    return std::max(0, need - c->width());
  }
  if (auto* b = qobject_cast<QPushButton*>(w)) {
    // The & that marks a shortcut key takes no room on the button, so it is dropped before
    // measuring.
    const int need = fm.horizontalAdvance(QString(b->text()).remove('&')) +
                     2 * st->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
    return std::max(0, need - b->width());
  }
  // A title gets a flat allowance of 16 px: 90 px of text in a box 100 px wide lacks 6.
  if (auto* g = qobject_cast<QGroupBox*>(w))
    return std::max(0, fm.horizontalAdvance(g->title()) + 16 - g->width());
  if (auto* e = qobject_cast<QLineEdit*>(w))
    return std::max(0, fm.horizontalAdvance(e->text()) + 8 - e->width());
  if (auto* c = qobject_cast<QComboBox*>(w)) {
    // Every item fits the style's text field with a few pixels to spare before the arrow.
    constexpr int spare = 4;
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.rect = QRect(0, 0, c->width(), c->height());
    // The frame and the arrow take a share of the width that depends on the style, so the style
    // itself is asked what is left for text.
    const int field =
        st->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c).width();
    // Starting at 0 makes an empty list count as fitting. With a field of 60 px, items of 50 and
    // 70 px give -6 and 14, so the result is 14.
    int worst = 0;
    for (int i = 0; i < c->count(); ++i)
      worst = std::max(worst, fm.horizontalAdvance(c->itemText(i)) + spare - field);
    return worst;
  }
  // Widgets of other kinds count as fitting.
  return 0;
}

// Shown when its page comes up: visible, on visible parents and on tabs that are not hidden.
bool shown_with_its_page(const TControl* c) {
  for (; c; c = c->parent()) {
    // A tab sheet is judged by its tab alone, not by visible(), so that pages behind the front one
    // are measured too. A form's own visibility is not asked either.
    if (auto* t = dynamic_cast<const TTabSheet*>(c)) {
      if (!t->tab_visible()) return false;
    } else if (c->kind() != Kind::Form && !c->visible()) {
      return false;
    }
  }
  return true;
}

// Every control of the form shown with its page whose text does not fit, as "name lacks N px
// (text)".
std::vector<std::string> cut_texts(const TForm& f) {
  // Pending events are handled first, so that sizes are read after any layout change still in the
  // queue.
  QApplication::processEvents();
  std::vector<std::string> out;
  for (const auto& comp : f.components()) {
    // The cast gives null for components that are not controls; those have no text to measure.
    auto* c = dynamic_cast<TControl*>(comp.get());
    if (!c || !shown_with_its_page(c)) continue;
    QWidget* w = qtui::QtBackend::widget_of(*c);
    if (!w) continue;
    if (int n = lacking(w); n > 0)
      out.push_back(c->name() + " lacks " + std::to_string(n) + " px (" + c->caption() + ")");
  }
  return out;
}

// Gives each test fresh shared data and newly created windows. The backend is set before the
// windows are created, because the measuring needs the Qt widgets behind their controls.
class TextsFit : public ::testing::Test {
 protected:
  void SetUp() override {
    image::reset_shared_data();
    Application().set_backend(std::make_unique<qtui::QtBackend>());
    granix_cfg::create_windows(link);
  }
  void TearDown() override { Application().set_backend(nullptr); }

  serial_if::link link;
  void expect_fit(const TForm& f, const std::string& where) {
    for (const std::string& s : cut_texts(f)) ADD_FAILURE() << where << ": " << s;
  }
};

// One combination of sensor type, calibration method and firmware version, written into the image
// before the main window is adapted.
struct Layout {
  int type, method, fw;
};

// The test parameter is the language number.
class MainWindowTextsFit : public TextsFit, public ::testing::WithParamInterface<int> {};

TEST_P(MainWindowTextsFit, InEveryLayout) {
  std::vector<Layout> layouts;
  for (int type : {0, 1, 2, 3, 4, 7, 8, 9})
    for (int fw : {619, 630}) layouts.push_back({type, 0, fw});
  // Types 5 and 6 are tried with three methods each, giving 2 x 3 x 2 = 12 layouts beside the 8 x
  // 2 = 16 above.
  for (int type : {5, 6})
    for (int method : {0, 1, 2})
      for (int fw : {619, 630}) layouts.push_back({type, method, fw});
  Main_Form->show();
  const int lang = GetParam();
  {
    for (const Layout& l : layouts) {
      // Defaults are loaded anew for each layout and before the values below, so that nothing is
      // left from the layout before and the chosen values are not overwritten.
      support::defaults_into_images();
      image::sensor_type() = l.type;
      image::calib_regs[193] = l.method;
      image::calib_regs[196] = 1;  // a reference sensor: its controls show too
      image::fw_version() = l.fw;
      main_form::language = lang;
      Main_Form->adapt_form();
      Main_Form->show_params();
      // The wide units go in last, so that the refresh above cannot replace them before the
      // measuring.
      Main_Form->txt_unit_p->set_text(kFlowUnit);
      Main_Form->txt_unit_l->set_text(kQuantityUnit);
      const std::string where = "language " + std::to_string(lang) + " type " +
                                std::to_string(l.type) + " method " + std::to_string(l.method) +
                                " fw " + std::to_string(l.fw);
      expect_fit(*Main_Form, where);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, MainWindowTextsFit, ::testing::Values(0, 1, 2));

TEST_F(TextsFit, LiveWindowsAndDialogsInEveryLanguage) {
  auto& v = *vkd_online3::VKD_Online3;
  auto& b = *brontf_online::Brontf_Online;
  const std::string flow = std::string("[") + kFlowUnit + "/min]";
  for (int lang = 0; lang < 3; ++lang) {
    const std::string where = "language " + std::to_string(lang);
    vkd_messages::fill_msg_table(lang);
    vkd_messages::set_lang_vkd_online3(v, lang);
    // Set after the language call, so that captions it assigns cannot replace the widest unit,
    // "[WWWW/min]".
    for (TLabel* l : {v.lbl_unit, v.lbl_ac_unit}) l->set_caption(flow);
    v.lbl_unit_total->set_caption(std::string("[") + kFlowUnit + "]");
    v.show();
    expect_fit(v, where + " VKD_Online3");
    v.hide();

    vkd_messages::set_lang_brontf_online(b, lang);
    b.lbl_unit->set_caption(flow);
    b.lbl_unit_total->set_caption(std::string("[") + kFlowUnit + "]");
    b.show();
    expect_fit(b, where + " Brontf_Online");
    b.hide();

    vkd_messages::set_lang_calib_out(*calib_out::Calib_Out, lang);
    vkd_messages::set_lang_calib_full(*calib_full::Calib_Full, lang);
    // The list type is spelled out because the three pointers have different classes, from which a
    // bare braced list could not deduce one.
    for (TForm* f : std::initializer_list<TForm*>{calib_out::Calib_Out, calib_full::Calib_Full,
                                                  calib_tandr::Calib_Tandr}) {
      f->show();
      expect_fit(*f, where + " " + f->name());
      f->hide();
    }
  }
}

}  // namespace
