#include "qt/qt_backend.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QTimer>
#include <QTranslator>

#include "platform/forms/forms.h"
#include "qt/form_window.h"

namespace qtui {

using namespace forms;

QtBackend::QtBackend() : translator_(std::make_unique<QTranslator>()) {
  install_page_keys();
  install_translations();
  QObject::connect(qApp, &QApplication::focusChanged, &context_,
                   [this](QWidget* old, QWidget* now) { on_focus_changed(old, now); });
}

QtBackend::~QtBackend() {
  if (cursor_overridden_) QApplication::restoreOverrideCursor();
}

void QtBackend::menu_changed(TPopupMenu&) {}  // menus are built when they pop up

void QtBackend::title_changed(const std::string&) {}

void QtBackend::show_form(TForm& f) {
  if (auto* w = widget_of(f)) {
    QRect area;
    if (f.position == TPosition::poScreenCenter && w->screen()) {
      area = w->screen()->availableGeometry();
    } else if (f.position == TPosition::poMainFormCenter && Application().main_form() &&
               Application().main_form() != &f) {
      if (QWidget* m = widget_of(*Application().main_form())) area = m->frameGeometry();
    }
    if (area.isValid()) w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
    set_modality(*w, f.is_modal());
    w->show();
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) w->raise();
    w->activateWindow();
  }
}

// A modal form has its modality before it is shown: a window withdrawn and mapped again at once,
// while the window manager still takes in the first map, can stay withdrawn, out of sight and
// modal. Only a window already shown with another modality is hidden for the change.
void QtBackend::set_modality(QWidget& w, bool modal) {
  const Qt::WindowModality m = modal ? Qt::ApplicationModal : Qt::NonModal;
  if (w.windowModality() == m) return;
  if (w.isVisible()) w.hide();
  w.setWindowModality(m);
}

// Qt takes a window's modality into its list of modal windows when the window is shown and out of
// it when it is hidden; a change in between only counts from the next show. So a modal window is
// hidden first and made non-modal afterwards, whichever way it was left: made non-modal while
// shown, it would stay on the list hidden and block every other window.
void QtBackend::hide_form(TForm& f) {
  if (auto* w = static_cast<FormWindow*>(f.peer)) {
    w->closing_by_model = true;
    w->hide();
    w->closing_by_model = false;
    if (w->windowModality() != Qt::NonModal) w->setWindowModality(Qt::NonModal);
  }
}

void QtBackend::run_modal(TForm& f) {
  QWidget* w = widget_of(f);
  if (!w) return;
  if (!w->isVisible() || w->windowModality() != Qt::ApplicationModal) {
    set_modality(*w, true);
    w->show();
    w->activateWindow();
  }
  QEventLoop loop;
  loop_of_[&f] = &loop;
  if (f.modal_result() == mrNone) loop.exec();
  loop_of_.erase(&f);
  // The window stays modal while its close handler runs; hiding it ends that (hide_form).
}

void QtBackend::run_main_loop() { QApplication::exec(); }

void QtBackend::quit() {
  // Modal loops are stopped as well, so that nested run_modal calls can return.
  for (auto& [f, loop] : loop_of_) loop->quit();
  QApplication::quit();
}

// Everything due runs: timers, painting, the window system's other events. The user's input
// waits in the queue until the handler that lets messages run has ended: a release that came with
// its press would otherwise reach its control before the press does. The wake-up makes the loop's
// next turn take the input that waits.
void QtBackend::process_messages() {
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  if (QAbstractEventDispatcher* d = QCoreApplication::eventDispatcher()) d->wakeUp();
}

void QtBackend::timer_changed(TTimer& t) {
  auto* q = static_cast<QTimer*>(t.peer);
  if (!q) {
    q = new QTimer(&context_);
    // The callback holds a reference to t, so timer_destroyed must run before t is destroyed.
    QObject::connect(q, &QTimer::timeout, &context_, [&t] { t.fire(); });
    t.peer = q;
  }
  q->setInterval(t.interval());
  // A Qt timer with interval 0 fires on each pass of the event loop; here such a timer stands
  // still. start() on a running timer begins its interval anew, so any change restarts the wait.
  if (t.enabled() && t.interval() > 0)
    q->start();
  else
    q->stop();
}

void QtBackend::timer_destroyed(TTimer& t) {
  delete static_cast<QTimer*>(t.peer);
  t.peer = nullptr;
}

}  // namespace qtui
