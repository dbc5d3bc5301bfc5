// Shows the main window offscreen in each language and writes pictures of the measuring-range and
// system pages, for looking over the texts and their item numbers.
//   QT_QPA_PLATFORM=offscreen ./screenshot_lang [folder]   (default docs/screenshots)
// Writes lang-<de|en|fr>-<type0|type5|type8>-<measuring|calib|outputs|system>.png: the default
// image of sensor type 0, of type 5 (multi-point method) and of type 8 (temperature items, no
// low-flow item) at firmware 6.30; and lang-<de|en|fr>-type0-range-box.png: the error box of a
// filter value out of range, whose text wraps, over the main window where it comes up.

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "app/granix_cfg/program.h"
#include "app/main_form/language.h"
#include "app/main_form/main_form.h"
#include "core/image/defaults.h"
#include "core/image/shared.h"
#include "platform/forms/forms.h"
#include "qt/qt_backend.h"
#include "tools/shots.h"

using namespace forms;
using main_form::Main_Form;

namespace {

bool grab(const std::string& path) { return shots::window(*Main_Form, path); }

struct Layout {
  const char* name;
  std::int32_t sensor_type;
};

const Layout layouts[] = {{"type0", 0}, {"type5", 5}, {"type8", 8}};

// The default image of the sensor type at firmware 6.30, laid out and shown as after a read.
void show(const Layout& l, std::int32_t lang) {
  std::copy(image::param_defaults.begin(), image::param_defaults.end(), image::param_regs.begin());
  std::copy(image::calib_defaults.begin(), image::calib_defaults.end(), image::calib_regs.begin());
  image::sensor_type() = l.sensor_type;
  image::fw_version() = 630;
  main_form::language = lang;
  Main_Form->adapt_form();
  Main_Form->show_params();
}

// Types 0 into the filter value (1.7, from 0,1 s) and moves the focus on, as the user does; the
// error box that comes up goes into a picture over the main window and is answered.
bool range_box(const std::string& path) {
  Main_Form->pagecontrol1->set_active_page(Main_Form->TabSheet1);
  QWidget* main = qtui::QtBackend::widget_of(*Main_Form);
  main->activateWindow();
  auto* edit = static_cast<QLineEdit*>(qtui::QtBackend::widget_of(*Main_Form->txt_filter));
  edit->setFocus();
  shots::settle();
  edit->selectAll();
  for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent key(t, Qt::Key_0, Qt::NoModifier, "0");
    QApplication::sendEvent(edit, &key);
  }
  bool ok = false;
  const bool shown =
      shots::in_front([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
                      [&](QWidget& box) {
                        ok = shots::box_over(*Main_Form, box, path);
                        static_cast<QMessageBox&>(box).defaultButton()->click();
                      },
                      [] { qtui::QtBackend::widget_of(*Main_Form->cmd_read)->setFocus(); });
  if (!shown) std::fprintf(stderr, "no range error for %s\n", path.c_str());
  return shown && ok;
}

}  // namespace

int main(int argc, char** argv) {
  shots::session run(argc, argv);
  const std::string& dir = run.dir;
  shots::unit_on_com1 sim("screenshot_lang");
  if (!sim.started) return 1;
  granix_cfg::create_main_window(run.link);
  Main_Form->show();

  const char* const codes[] = {"de", "en", "fr"};
  bool ok = true;
  for (const auto& l : layouts) {
    for (int lang = 0; lang < 3; ++lang) {
      show(l, lang);
      const std::string stem = dir + "/lang-" + codes[lang] + "-" + l.name + "-";
      TTabSheet* calib = Main_Form->tab_calib_sep->tab_visible() ? Main_Form->tab_calib_sep
                                                                 : Main_Form->tab_calib_Brontf;
      const std::pair<TTabSheet*, const char*> pages[] = {{Main_Form->TabSheet1, "measuring"},
                                                          {calib, "calib"},
                                                          {Main_Form->TabSheet3, "outputs"},
                                                          {Main_Form->TabSheet12, "system"}};
      for (const auto& [page, name] : pages) {
        Main_Form->pagecontrol1->set_active_page(page);
        ok = grab(stem + name + ".png") && ok;
      }
      if (l.sensor_type == 0) ok = range_box(stem + "range-box.png") && ok;
    }
  }
  return ok ? 0 : 1;
}
