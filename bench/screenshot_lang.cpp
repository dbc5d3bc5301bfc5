// Shows the main window offscreen in each language and writes pictures of the measuring-range and
// system pages, for looking over the texts and their item numbers.
//   QT_QPA_PLATFORM=offscreen ./screenshot_lang [folder]   (default docs/screenshots)
// Writes lang-<de|en|fr>-<layout>-<page>.png: the layout of sensor type 0 with every sensor in use
// and that of sensor type 8 from firmware 6.30 (temperature items, no low-flow item).

#include <QApplication>
#include <QPixmap>
#include <QWidget>
#include <cstdio>
#include <memory>
#include <string>

#include "app/dp_util/shared.h"
#include "app/main_form/main_form.h"
#include "app/vkd_messages/lang_main.h"
#include "platform/forms/forms.h"
#include "qt/qt_backend.h"

using namespace forms;
using main_form::Main_Form;

namespace {

void settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

bool grab(const std::string& path) {
  settle();
  QWidget* w = qtui::QtBackend::widget_of(*Main_Form);
  if (!w || !w->grab().save(QString::fromStdString(path))) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("%s\n", path.c_str());
  return true;
}

struct Layout {
  const char* name;
  std::int32_t sensor_type;
  std::int32_t fw_version;
  // What the layout shows for that sensor type and firmware.
  bool unit_item, low_flow, quorin_items, dsp_total;
};

const Layout layouts[] = {
    {"type0", 0, 630, true, true, false, true},
    {"type8", 8, 630, true, false, true, false},
};

void apply(const Layout& l) {
  dp_util::sensor_type() = l.sensor_type;
  dp_util::fw_version() = l.fw_version;
  Main_Form->lbl_1_3->set_visible(l.unit_item);
  Main_Form->lbl_1_8->set_visible(l.low_flow);
  Main_Form->txt_lo_flow->set_visible(l.low_flow);
  Main_Form->lbl_unit_lofl->set_visible(l.low_flow);
  for (TControl* c : {static_cast<TControl*>(Main_Form->lbl_quorin_buf),
                      static_cast<TControl*>(Main_Form->txt_quorin_buff),
                      static_cast<TControl*>(Main_Form->lbl_quorin_smp),
                      static_cast<TControl*>(Main_Form->lbl_quorin_flim),
                      static_cast<TControl*>(Main_Form->txt_quorin_flim),
                      static_cast<TControl*>(Main_Form->lbl_quorin_lim_unit)})
    c->set_visible(l.quorin_items);
  Main_Form->cmb_imp_p->set_visible(l.sensor_type != 8);
  Main_Form->cmb_unit_temp->set_visible(l.sensor_type == 8);
  Main_Form->cmb_unit_sp->set_visible(false);
  Main_Form->lbl_7_3_2->set_visible(l.dsp_total);
  Main_Form->cmb_dsp_total->set_visible(l.dsp_total);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const std::string dir = argc > 1 ? argv[1] : "docs/screenshots";
  Application().set_backend(std::make_unique<qtui::QtBackend>());
  Application().create_form(Main_Form);
  Main_Form->show();

  const char* const codes[] = {"de", "en", "fr"};
  bool ok = true;
  for (const auto& l : layouts) {
    apply(l);
    for (int lang = 0; lang < 3; ++lang) {
      vkd_messages::set_lang_main(lang);
      const std::string stem = dir + "/lang-" + codes[lang] + "-" + l.name + "-";
      Main_Form->pagecontrol1->set_active_page(Main_Form->TabSheet1);
      ok = grab(stem + "measuring.png") && ok;
      Main_Form->pagecontrol1->set_active_page(Main_Form->TabSheet12);
      ok = grab(stem + "system.png") && ok;
    }
  }
  Application().set_backend(nullptr);
  return ok ? 0 : 1;
}
