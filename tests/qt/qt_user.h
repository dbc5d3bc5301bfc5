#pragma once
// The user of the Qt windows in tests: clicks through the window system and answers the boxes.

#include <qpa/qwindowsysteminterface.h>
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPoint>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/forms.h"
#include "qt/qt_backend.h"

namespace qt_user {

// A left click through the window system on the middle of a control, as the user clicks it: the
// event goes to the control's window, which takes it only while no other window is modal.
inline void click_through_window(const forms::TControl& c) {
  QWidget* w = qtui::QtBackend::widget_of(c);
  QWidget* win = w->window();
  QTest::mouseClick(win->windowHandle(), Qt::LeftButton, {}, w->mapTo(win, w->rect().center()));
}

// The page of a control comes up, with every page that holds it.
inline void show_page_of(forms::TControl& c) {
  std::vector<forms::TTabSheet*> chain;
  for (forms::TControl* p = c.parent(); p; p = p->parent())
    if (auto* t = dynamic_cast<forms::TTabSheet*>(p)) chain.push_back(t);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    (*it)->page_control()->set_active_page(*it);
  QApplication::processEvents();
}

// Types text (printable ASCII) through the window system into the focused control of a window.
inline void type_through_window(QWindow* window, std::string_view text) {
  for (char c : text) QTest::keyClick(window, c);
}

// A press (or a release) of the left button on the middle of a widget, put into the window
// system's queue as a desktop puts it; the caller runs the queue. The pointer has come to rest on
// the widget before a press.
inline void queue_mouse_button(QWidget* w, bool press) {
  QWidget* win = w->window();
  const QPoint local = w->mapTo(win, w->rect().center());
  const QPointF global = win->mapToGlobal(QPointF(local));
  if (press) {
    QTest::mouseMove(win->windowHandle(), local);
    // Far enough from any earlier press that no double click is seen.
    QTest::lastMouseTimestamp += 1000;
  }
  const auto t = static_cast<ulong>(++QTest::lastMouseTimestamp);
  QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
      win->windowHandle(), t, local, global, press ? Qt::LeftButton : Qt::NoButton, Qt::LeftButton,
      press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease);
}
inline void queue_mouse_button(const forms::TControl& c, bool press) {
  queue_mouse_button(qtui::QtBackend::widget_of(c), press);
}

// A press and its release on the middle of a widget, put into the window system's queue together
// before either is processed, as a touchpad tap or a desktop's synthetic click arrives.
inline void tap_through_window(QWidget* w) {
  queue_mouse_button(w, true);
  queue_mouse_button(w, false);
}
inline void tap_through_window(const forms::TControl& c) {
  tap_through_window(qtui::QtBackend::widget_of(c));
}

// A key press and its release put into the window system's queue together; text is what the key
// types. The caller runs the queue.
inline void key_tap_through_window(QWindow* window, int key, const QString& text = {}) {
  using Queue = QWindowSystemInterface::AsynchronousDelivery;
  QWindowSystemInterface::handleKeyEvent<Queue>(window, QEvent::KeyPress, key, Qt::NoModifier,
                                                text);
  QWindowSystemInterface::handleKeyEvent<Queue>(window, QEvent::KeyRelease, key, Qt::NoModifier,
                                                text);
}

// Types text (digits and letters) with every key's press and release queued together, the whole
// text at once, as a fast typist's keys arrive. The caller runs the queue.
inline void type_queued(QWindow* window, std::string_view text) {
  for (char c : text) {
    const char up = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    key_tap_through_window(window, up, QString(QChar(c)));
  }
}

// Answers every message box that comes up with its accepting button; keeps its text and where
// its middle stood.
class BoxAnswerer {
 public:
  BoxAnswerer() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      texts.push_back(box->text().toStdString());
      centres.push_back(box->frameGeometry().center());
      for (QAbstractButton* b : box->buttons())
        if (box->buttonRole(b) == QMessageBox::AcceptRole) b->click();
    });
    timer_.start(10);
  }
  std::vector<std::string> texts;
  std::vector<QPoint> centres;

 private:
  QTimer timer_;
};

}  // namespace qt_user
