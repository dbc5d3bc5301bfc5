// Shows the main window offscreen and writes a picture of every page (and of every page of the
// nested page controls) into a folder, for looking over the layout. A page that the start-up
// layout hides is shown with the first sensor type, firmware, calibration mode and method that
// shows it. Last, the window enlarged.
//   QT_QPA_PLATFORM=offscreen ./screenshot_pages [folder]   (default docs/screenshots)

#include <QWindow>
#include <cstdio>
#include <string>
#include <vector>

#include "app/granix_cfg/program.h"
#include "app/main_form/main_form.h"
#include "core/image/shared.h"
#include "platform/forms/forms.h"
#include "tools/shots.h"

using namespace forms;
using main_form::Main_Form;

namespace {

bool grab(const std::string& path) { return shots::window(*Main_Form, path); }

// The page and every sheet that holds it have their tabs shown.
bool reachable(TTabSheet* page) {
  for (TControl* c = page; c; c = c->parent())
    if (auto* t = dynamic_cast<TTabSheet*>(c); t && !t->tab_visible()) return false;
  return true;
}

// Sets the image to the first unit that shows the page, and selects it with its holders.
bool show(TTabSheet* page) {
  if (!reachable(page)) {
    bool found = false;
    // 3192 sensor type, 1001 firmware, 3191 calibration mode, 3193 method of types 5 and 6.
    for (int fw : {630, 619}) {
      for (int type = 0; type <= 10 && !found; ++type)
        for (int mode = 0; mode <= 1 && !found; ++mode)
          for (int method = 0; method <= 2 && !found; ++method) {
            image::L(1001) = fw;
            image::C(3192) = type;
            image::C(3191) = mode;
            image::C(3193) = method;
            Main_Form->adapt_form();
            Main_Form->show_params();
            found = reachable(page);
          }
      if (found) break;
    }
    if (!found) {
      std::fprintf(stderr, "no unit shows %s\n", page->name().c_str());
      return false;
    }
  }
  std::vector<TTabSheet*> chain;
  for (TControl* c = page; c; c = c->parent())
    if (auto* t = dynamic_cast<TTabSheet*>(c)) chain.push_back(t);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    (*it)->page_control()->set_active_page(*it);
  return true;
}

// The image and link state that start-up left, taken once the main window is up.
struct start_up {
  image::reg_image live = image::live_regs;
  image::reg_image params = image::param_regs;
  image::reg_image calib = image::calib_regs;
  bool port_open = image::port_open;
  bool params_valid = image::params_valid;
  std::string decimal_sep = image::decimal_sep;
};

// Back to the image and layout of start-up.
void reset(const start_up& s) {
  image::live_regs = s.live;
  image::param_regs = s.params;
  image::calib_regs = s.calib;
  image::port_open = s.port_open;
  image::params_valid = s.params_valid;
  image::decimal_sep = s.decimal_sep;
  Main_Form->adapt_form();
  Main_Form->show_params();
}

}  // namespace

int main(int argc, char** argv) {
  shots::session run(argc, argv);
  const std::string& dir = run.dir;
  shots::unit_on_com1 sim("screenshot_pages");
  if (!sim.started) return 1;
  granix_cfg::create_main_window(run.link);
  Main_Form->show();
  const start_up first;

  // Nested page controls: every page but the first gets a picture of its own.
  auto nested = [](TTabSheet* page) -> std::vector<TPageControl*> {
    std::vector<TPageControl*> v;
    std::vector<TWinControl*> todo{page};
    while (!todo.empty()) {
      TWinControl* w = todo.back();
      todo.pop_back();
      for (TControl* c : w->children()) {
        if (auto* pc = dynamic_cast<TPageControl*>(c)) v.push_back(pc);
        if (auto* wc = dynamic_cast<TWinControl*>(c)) todo.push_back(wc);
      }
    }
    return v;
  };

  bool ok = true;
  int n = 0;
  for (TTabSheet* page : Main_Form->pagecontrol1->pages()) {
    ++n;
    char prefix[24];
    std::snprintf(prefix, sizeof prefix, "page-%02d-", n);
    ok = show(page) && grab(dir + "/" + prefix + page->name() + ".png") && ok;
    for (TPageControl* pc : nested(page)) {
      TTabSheet* first = pc->pages().front();
      for (TTabSheet* sub : pc->pages()) {
        if (sub == first) continue;
        ok =
            show(sub) && grab(dir + "/" + prefix + page->name() + "-" + sub->name() + ".png") && ok;
      }
    }
    reset(first);
  }

  // The window grown as a window manager maximizes it on a larger screen, the first page shown;
  // once more while a sensor dump runs, its progress bar in the status line.
  Main_Form->pagecontrol1->set_active_page(Main_Form->TabSheet1);
  QWindow* window = qtui::QtBackend::widget_of(*Main_Form)->windowHandle();
  window->resize(1600, 1000);
  ok = grab(dir + "/main-enlarged-1600x1000.png") && ok;
  Main_Form->pgb_main->set_range(0, 16);
  Main_Form->pgb_main->set_position(6);
  Main_Form->pgb_main->set_visible(true);
  ok = grab(dir + "/main-enlarged-1600x1000-dump.png") && ok;
  Main_Form->pgb_main->set_visible(false);
  window->resize(Main_Form->width(), Main_Form->height());
  return ok ? 0 : 1;
}
