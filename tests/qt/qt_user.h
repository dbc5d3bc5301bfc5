#pragma once
// The user of the Qt windows in tests: clicks through the window system and answers the boxes.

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

// Types text (printable ASCII) through the window system into the focused control of a window.
inline void type_through_window(QWindow* window, std::string_view text) {
  for (char c : text) QTest::keyClick(window, c);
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
