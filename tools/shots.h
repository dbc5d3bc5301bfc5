#pragma once
// Pictures of windows for the screenshot programs: the window's widget, grabbed offscreen.

#include <QApplication>
#include <QPixmap>
#include <QWidget>
#include <cstdio>
#include <string>

#include "platform/forms/forms.h"
#include "qt/qt_backend.h"

namespace shots {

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
