// The boxes and dialogs in front of the windows, centred on their owner, the popup menus, the
// cursor, and Qt's own texts in the desktop's language.

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include "platform/forms/forms.h"
#include "platform/rtl/locale.h"
#include "qt/convert.h"
#include "qt/qt_backend.h"

namespace qtui {

using namespace forms;

namespace {

// Puts a box or dialog in the middle of its owner, whatever the window manager would choose.
void centre_on_owner(QWidget& dlg) {
  QWidget* owner = dlg.parentWidget() ? dlg.parentWidget()->window() : nullptr;
  if (!owner) return;
  QRect frame = owner->frameGeometry();
  dlg.move(frame.center() - QPoint(dlg.width() / 2, dlg.height() / 2));
  dlg.setAttribute(Qt::WA_Moved);
}

// A box or dialog that centres itself on its owner as it is shown: only then has it its final
// size (a message box lays out its wrapped text in its own show event), and the window is not
// yet on the screen.
template <class Dialog>
class Centred : public Dialog {
 public:
  using Dialog::Dialog;

 protected:
  void showEvent(QShowEvent* e) override {
    Dialog::showEvent(e);
    centre_on_owner(*this);
  }
};

}  // namespace

// Qt's own texts (the file dialogs' labels and buttons) in the desktop's language; the program
// gives every text of its own.
void QtBackend::install_translations() {
  const QLocale texts(qs(rtl::locale_name_for("LC_MESSAGES")));
  if (translator_->load(texts, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(translator_.get());
}

// The window a box or dialog belongs to: the modal form in front, else the main window. The
// active window is no guide: it is none while another program or a closing box has the focus.
QWidget* QtBackend::owner_window() const {
  TForm* f = Application().modal_form();
  if (!f || !f->visible()) f = Application().main_form();
  QWidget* w = f ? widget_of(*f) : nullptr;
  return w && w->isVisible() ? w : QApplication::activeWindow();
}

TModalResult QtBackend::message_box(MsgKind kind, const std::string& title,
                                    const std::string& text) {
  Centred<QMessageBox> box(owner_window());
  box.setWindowTitle(qs(title));
  box.setText(qs(text));
  switch (kind) {
    case MsgKind::Error: box.setIcon(QMessageBox::Critical); break;
    case MsgKind::Information: box.setIcon(QMessageBox::Information); break;
    case MsgKind::Plain: box.setIcon(QMessageBox::NoIcon); break;
    case MsgKind::Confirmation: box.setIcon(QMessageBox::Question); break;
  }
  QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  QPushButton* cancel = nullptr;
  if (kind == MsgKind::Confirmation)
    cancel = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(cancel ? cancel : ok);
  box.exec();
  return box.clickedButton() == ok ? mrOk : mrCancel;
}

bool QtBackend::file_dialog(TOpenDialog& d) {
  Centred<QFileDialog> dlg(owner_window(), qs(d.title), qs(d.initial_dir));
  dlg.setAcceptMode(d.save() ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg.setFileMode(d.save() ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dlg.setOption(QFileDialog::DontConfirmOverwrite, !d.overwrite_prompt);
  dlg.setOption(QFileDialog::DontUseNativeDialog, true);
  QStringList filters;
  for (const auto& [desc, pattern] : d.filter_entries()) {
    // Descriptions such as "All Files(*.*)" name their pattern already. "*.*" is every file, as
    // the classic dialogs have it; here it would pass over names without a dot.
    const QString named = qs(pattern).replace(';', ' ');
    QStringList each = named.split(' ', Qt::SkipEmptyParts);
    for (QString& p : each)
      if (p == "*.*") p = "*";
    // The description stays as given; Qt takes the patterns from the last parentheses.
    QString text = qs(desc);
    if (!text.endsWith("(" + named + ")")) text += " (" + named + ")";
    if (each.join(' ') != named) text += " (" + each.join(' ') + ")";
    filters << text;
  }
  if (!filters.isEmpty()) {
    dlg.setNameFilters(filters);
    int i = d.filter_index - 1;
    if (i >= 0 && i < filters.size()) dlg.selectNameFilter(filters[i]);
  }
  if (!d.file_name.empty()) dlg.selectFile(qs(d.file_name));
  // Picked: the name came last from the folder's list (a click, or keys while the list has the
  // focus), not from typing; typing also moves the list's selection, without its focus.
  bool picked = false;
  if (auto* edit = dlg.findChild<QLineEdit*>("fileNameEdit"))
    QObject::connect(edit, &QLineEdit::textEdited, [&picked] { picked = false; });
  for (auto* view : dlg.findChildren<QAbstractItemView*>()) {
    if (view->objectName() != "listView" && view->objectName() != "treeView") continue;
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentChanged,
                     [&picked, view] { picked = picked || view->hasFocus(); });
    QObject::connect(view, &QAbstractItemView::clicked, [&picked] { picked = true; });
  }
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
  d.file_name = with_default_ext(ss(dlg.selectedFiles().first()), d, picked);
  return true;
}

void QtBackend::popup_menu(TPopupMenu& m, int x, int y) {
  auto* menu = static_cast<QMenu*>(m.peer);
  if (!menu) {
    menu = new QMenu();
    m.peer = menu;
  }
  menu->clear();
  for (const auto& item : m.items()) {
    QAction* a = menu->addAction(qs(item->caption()));
    a->setCheckable(item->checked());
    a->setChecked(item->checked());
    TMenuItem* it = item.get();
    QObject::connect(a, &QAction::triggered, menu, [it] { it->click(); });
  }
  menu->popup(QPoint(x, y));
}

void QtBackend::set_cursor(TCursor c) {
  if (c == TCursor::crHourGlass && !cursor_overridden_) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    cursor_overridden_ = true;
  } else if (c == TCursor::crDefault && cursor_overridden_) {
    QApplication::restoreOverrideCursor();
    cursor_overridden_ = false;
  }
}

}  // namespace qtui
