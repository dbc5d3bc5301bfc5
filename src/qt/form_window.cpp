#include "qt/form_window.h"

#include <QCloseEvent>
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

}  // namespace qtui
