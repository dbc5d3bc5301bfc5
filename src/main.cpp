#include <QApplication>
#include <memory>

#include "app/granix_cfg/program.h"
#include "platform/forms/backend.h"
#include "platform/forms/forms.h"
#include "qt/end_signals.h"
#include "qt/qt_backend.h"

int main(int argc, char** argv) {
  // The program takes no arguments; Qt sees only the program name.
  (void)argc;
  int qt_argc = 1;
  char* qt_argv[] = {argv[0], nullptr};
  QApplication qt(qt_argc, qt_argv);
  forms::Application().set_backend(std::make_unique<qtui::QtBackend>());
  qtui::end_on_signals();
  granix_cfg::program_main();
  // Windows go before the widgets' application object does.
  forms::Application().set_backend(nullptr);
  return 0;
}
