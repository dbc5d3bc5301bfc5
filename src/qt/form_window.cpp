#include "qt/form_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QResizeEvent>

#include "platform/forms/forms.h"

namespace qtui {

using forms::TForm;

FormWindow::FormWindow(TForm& f) : QWidget(nullptr, Qt::Window), form_(f) {}

void FormWindow::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (e->size().width() != form_.width() || e->size().height() != form_.height())
    form_.user_resized(e->size().width(), e->size().height());
}

void FormWindow::closeEvent(QCloseEvent* e) {
  if (closing_by_model) {
    e->accept();
    return;
  }
  e->ignore();
  form_.close();
}

void FormWindow::keyPressEvent(QKeyEvent* e) {
  const bool plain = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  const char32_t key = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter ? U'\r'
                       : e->key() == Qt::Key_Escape                            ? U'\x1b'
                                                                               : 0;
  if (plain && key && form_.user_dialog_key(key)) {
    e->accept();
    return;
  }
  QWidget::keyPressEvent(e);
}

}  // namespace qtui
