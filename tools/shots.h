#pragma once
// Pictures of windows for the screenshot programs: the window's widget, grabbed offscreen.

#include <QApplication>
#include <QPixmap>
#include <QWidget>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/forms/forms.h"
#include "qt/qt_backend.h"

namespace shots {

// A screenshot program's run: the Qt application with the Qt backend in force, and the folder
// named on the command line (default docs/screenshots).
struct session {
  QApplication app;
  std::string dir;
  session(int& argc, char** argv) : app(argc, argv), dir(argc > 1 ? argv[1] : "docs/screenshots") {
    forms::Application().set_backend(std::make_unique<qtui::QtBackend>());
  }
  ~session() { forms::Application().set_backend(nullptr); }
  session(const session&) = delete;
  session& operator=(const session&) = delete;
};

// Lets Qt lay out and paint what the model changed.
inline void settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Writes a picture of the window to path and names it on standard output.
inline bool window(forms::TForm& f, const std::string& path) {
  settle();
  QWidget* w = qtui::QtBackend::widget_of(f);
  if (!w || !w->grab().save(QString::fromStdString(path))) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("%s\n", path.c_str());
  return true;
}

}  // namespace shots
