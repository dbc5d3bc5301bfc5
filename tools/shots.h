#pragma once
// Pictures of windows for the screenshot programs: the window's widget, grabbed offscreen.

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/serial_if/link.h"
#include "platform/forms/forms.h"
#include "qt/qt_backend.h"
#include "sim_unit.h"
#include "support/scratch.h"

namespace shots {

// A screenshot program's run: the Qt application with the Qt backend in force, and the folder
// named on the command line (default docs/screenshots), and the link the windows are handed,
// which outlives them.
struct session {
  serial_if::link link;
  QApplication app;
  std::string dir;
  session(int& argc, char** argv)
      : app(argc, argv),
        dir(std::filesystem::absolute(argc > 1 ? argv[1] : "docs/screenshots").string()) {
    forms::Application().set_backend(std::make_unique<qtui::QtBackend>());
  }
  ~session() { forms::Application().set_backend(nullptr); }
  session(const session&) = delete;
  session& operator=(const session&) = delete;
};

// A simulated unit on COM 1 of a port map of its own, with a scratch folder as the current one
// (the settings file stays there): the pictures show an open port whatever ports the machine has.
struct unit_on_com1 {
  support::ScratchDir scratch;
  sim::Unit unit;
  bool started = false;
  explicit unit_on_com1(const std::string& name) : scratch(name) {
    std::filesystem::current_path(scratch.dir());
    std::filesystem::create_directories(scratch.dir() / "ports");
    setenv("GRANIXCFG_PORTS", scratch.path("ports").c_str(), 1);
    // Lock files of its own too: the system's folder is the real programs'.
    std::filesystem::create_directories(scratch.dir() / "lock");
    setenv("GRANIXCFG_LOCK_DIR", scratch.path("lock").c_str(), 1);
    started = unit.start() && unit.link_as_com(scratch.path("ports"), 1);
    if (!started) std::fprintf(stderr, "cannot start the simulated unit\n");
  }
  ~unit_on_com1() {
    unit.stop();
    unsetenv("GRANIXCFG_PORTS");
    unsetenv("GRANIXCFG_LOCK_DIR");
  }
  unit_on_com1(const unit_on_com1&) = delete;
  unit_on_com1& operator=(const unit_on_com1&) = delete;
};

// Lets Qt lay out and paint what the model changed.
inline void settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

inline bool save(const QPixmap& picture, const std::string& path) {
  if (picture.isNull() || !picture.save(QString::fromStdString(path))) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("%s\n", path.c_str());
  return true;
}

// Writes a picture of the window to path and names it on standard output.
inline bool window(forms::TForm& f, const std::string& path) {
  settle();
  QWidget* w = qtui::QtBackend::widget_of(f);
  return w && save(w->grab(), path);
}

// Writes a picture of the window below with the box drawn over it where it stands, framed by a
// line where a window manager draws its border.
inline bool box_over(forms::TForm& below, QWidget& box, const std::string& path) {
  settle();
  QWidget* w = qtui::QtBackend::widget_of(below);
  if (!w) return false;
  QPixmap picture = w->grab();
  QPainter p(&picture);
  const QPoint at = box.geometry().topLeft() - w->geometry().topLeft();
  p.drawPixmap(at, box.grab());
  p.setPen(Qt::darkGray);
  p.drawRect(QRect(at, box.size()).adjusted(-1, -1, 0, 0));
  p.end();
  return save(picture, path);
}

// Runs open, which brings up a modal window and returns once it has closed. While it runs, the
// first window that front() gives once it is the modal window in front goes to shoot, which
// takes its picture and closes it. False when no such window came up.
inline bool in_front(const std::function<QWidget*()>& front,
                     const std::function<void(QWidget&)>& shoot,
                     const std::function<void()>& open) {
  bool shot = false;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] {
    QWidget* w = front();
    if (shot || !w || !w->isVisible() || QApplication::activeModalWidget() != w) return;
    shot = true;
    shoot(*w);
  });
  tick.start(10);
  open();
  return shot;
}

}  // namespace shots
