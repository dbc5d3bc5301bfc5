#pragma once
// A form's window: built by the widget adapters, shown and hidden by the loops.

#include <QWidget>

class QTabWidget;

namespace forms {
class TForm;
}

namespace qtui {

// A form's window: the title-bar close goes to the model, which decides, and so do Enter and
// Escape that the focused widget leaves to its window.
class FormWindow : public QWidget {
 public:
  explicit FormWindow(forms::TForm& f);
  bool closing_by_model = false;
  // The page control that stands on the window itself, if any.
  QTabWidget* pages = nullptr;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  forms::TForm& form_;
};

}  // namespace qtui
