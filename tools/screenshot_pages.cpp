// Shows the main window offscreen and writes a picture of every page (and of every page of the
// nested page controls) into a folder, for looking over the layout.
//   QT_QPA_PLATFORM=offscreen ./screenshot_pages [folder]   (default docs/screenshots)

#include <QApplication>
#include <QPixmap>
#include <QWidget>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/main_form/main_form.h"
#include "platform/forms/forms.h"
#include "qt/qt_backend.h"
#include "tools/shots.h"

using namespace forms;
using main_form::Main_Form;

namespace {

bool grab(const std::string& path) { return shots::window(*Main_Form, path); }

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const std::string dir = argc > 1 ? argv[1] : "docs/screenshots";
  Application().set_backend(std::make_unique<qtui::QtBackend>());
  Application().create_form(Main_Form);
  Main_Form->show();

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
    Main_Form->pagecontrol1->set_active_page(page);
    ok = grab(dir + "/" + prefix + page->name() + ".png") && ok;
    for (TPageControl* pc : nested(page)) {
      TTabSheet* first = pc->active_page();
      // Show the sheets that hold this page control, then each of its pages.
      for (TControl* p = pc->parent(); p && p != page; p = p->parent())
        if (auto* t = dynamic_cast<TTabSheet*>(p)) t->page_control()->set_active_page(t);
      for (TTabSheet* sub : pc->pages()) {
        if (sub == first) continue;
        pc->set_active_page(sub);
        ok = grab(dir + "/" + prefix + page->name() + "-" + sub->name() + ".png") && ok;
      }
      pc->set_active_page(first);
    }
  }
  Application().set_backend(nullptr);
  return ok ? 0 : 1;
}
