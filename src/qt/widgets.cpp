// The widget adapters: one widget per kind of control, the model's properties pushed into it, the
// user's input and focus handed back to the model.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>

#include "platform/forms/forms.h"
#include "qt/convert.h"
#include "qt/form_window.h"
#include "qt/qt_backend.h"

namespace qtui {

using namespace forms;

namespace {

QColor qcolor(TColor c, const QPalette& pal) {
  if (c & kSystemColor) {
    switch (c & 0xFF) {
      case 5: return pal.color(QPalette::Base);
      case 8: return pal.color(QPalette::WindowText);
      default: return pal.color(QPalette::Window);
    }
  }
  return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
}

// An edit whose keys go through the model's key filter before the widget inserts them.
class EditWidget : public QLineEdit {
 public:
  EditWidget(TEdit& e, QWidget* parent) : QLineEdit(parent), edit_(e) {
    // The length limit holds for what the user types or pastes, not for texts set by the program.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& t) {
      int max = edit_.max_length();
      std::u32string cps = t.toStdU32String();
      // The model still holds the text before this edit.
      std::size_t before = qs(edit_.text()).toStdU32String().size();
      if (max > 0 && cps.size() > static_cast<std::size_t>(max) && cps.size() > before) {
        // A key or paste beyond the limit is refused, as the classic edit refuses it.
        int pos = cursorPosition() - static_cast<int>(cps.size() - before);
        QSignalBlocker block(this);
        setText(qs(edit_.text()));
        setCursorPosition(std::max(pos, 0));
      } else {
        edit_.user_edited(ss(t));
      }
    });
  }

 protected:
  void keyPressEvent(QKeyEvent* ev) override {
    QString t = ev->text();
    if (t.size() == 1 || (t.size() == 2 && t[0].isHighSurrogate())) {
      char32_t cp = t.toUcs4().value(0);
      if (cp != 127) {  // Delete is a navigation key, not a character
        char32_t k = edit_.user_key_filter(cp);
        if (k == 0) {
          ev->accept();
          return;
        }
        if (k != cp) {
          if (k >= 32) insert(QString::fromUcs4(&k, 1));
          edit_.user_edited(ss(text()));
          return;
        }
      }
    }
    QLineEdit::keyPressEvent(ev);
  }

 private:
  TEdit& edit_;
};

// The status bar: panels of fixed widths, drawn side by side; a released button reports X, Y.
class StatusWidget : public QWidget {
 public:
  StatusWidget(TStatusBar& s, QWidget* parent) : QWidget(parent), bar_(s) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (!(bar_.color() & kSystemColor)) p.fillRect(rect(), qcolor(bar_.color(), palette()));
    int x = 0;
    const auto& panels = bar_.panels();
    for (std::size_t i = 0; i < panels.size(); ++i) {
      int w = i + 1 == panels.size() ? width() - x : panels[i].width;
      QRect r(x, 0, w, height());
      p.setPen(palette().color(QPalette::Mid));
      p.drawRect(r.adjusted(0, 1, -2, -1));
      p.setPen(qcolor(bar_.font().color, palette()));
      p.drawText(r.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, qs(panels[i].text));
      x += w;
    }
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    TMouseButton b = e->button() == Qt::RightButton    ? TMouseButton::mbRight
                     : e->button() == Qt::MiddleButton ? TMouseButton::mbMiddle
                                                       : TMouseButton::mbLeft;
    QPoint pos = e->position().toPoint();
    bar_.user_mouse_up(b, pos.x(), pos.y());
  }

 private:
  TStatusBar& bar_;
};

// Ctrl+Tab and Ctrl+Shift+Tab step round the shown pages of the page control that stands on the
// window, from whichever control has the focus, as the classic page control takes them: a combo
// box would use them for its keyboard search, a nested page control for its own pages.
class PageKeys : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (!(k->modifiers() & Qt::ControlModifier) ||
        (k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab))
      return false;
    auto* w = qobject_cast<QWidget*>(o);
    auto* win = w ? dynamic_cast<FormWindow*>(w->window()) : nullptr;
    if (!win || !win->pages || !win->pages->isVisible()) return false;
    QTabWidget* tabs = win->pages;
    const int step = k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier) ? -1 : 1;
    const int n = tabs->count();
    int i = tabs->currentIndex();
    // Hidden pages have their tabs disabled too.
    for (int pass = 0; pass < n; ++pass) {
      i = (i + step + n) % n;
      if (tabs->isTabVisible(i) && tabs->isTabEnabled(i)) {
        tabs->setCurrentIndex(i);
        break;
      }
    }
    return true;
  }
};

// A disabled group takes no input, while what it holds keeps its own look, as the classic toolkit
// draws it: Qt would grey every child of a disabled widget, and the values of the display-only
// status groups would hardly be readable.
class GroupInputBlock : public QObject {
 public:
  static GroupInputBlock& instance() {
    static GroupInputBlock* b = [] {
      auto* f = new GroupInputBlock;
      qApp->installEventFilter(f);
      return f;
    }();
    return *b;
  }
  static void set_blocked(QWidget* group, bool blocked) {
    instance();
    if (group->property(kBlocked).toBool() == blocked) return;
    group->setProperty(kBlocked, blocked);
    for (QWidget* w : group->findChildren<QWidget*>()) {
      if (blocked) {
        w->setProperty(kPolicy, static_cast<int>(w->focusPolicy()));
        w->setFocusPolicy(Qt::NoFocus);
        if (w->hasFocus()) w->clearFocus();
      } else if (w->property(kPolicy).isValid()) {
        w->setFocusPolicy(static_cast<Qt::FocusPolicy>(w->property(kPolicy).toInt()));
        w->setProperty(kPolicy, QVariant());
      }
    }
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::Shortcut:
      case QEvent::ContextMenu:
        for (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow(); w = w->parentWidget())
          if (w->property(kBlocked).toBool()) return true;
        return false;
      default: return false;
    }
  }

 private:
  static constexpr const char* kBlocked = "granix_input_blocked";
  static constexpr const char* kPolicy = "granix_focus_policy";
};

}  // namespace

void QtBackend::install_page_keys() { qApp->installEventFilter(new PageKeys(&context_)); }

QWidget* QtBackend::widget_of(const TControl& c) { return static_cast<QWidget*>(c.peer); }

TControl* QtBackend::control_of(QWidget* w) const {
  auto it = controls_.find(w);
  return it == controls_.end() ? nullptr : it->second;
}

QWidget* QtBackend::create_widget(TControl& c, QWidget* parent) {
  QWidget* w = nullptr;
  switch (c.kind()) {
    case Kind::Form: {
      auto* win = new FormWindow(static_cast<TForm&>(c));
      w = win;
      break;
    }
    case Kind::Label: {
      auto* l = new QLabel(parent);
      l->setTextFormat(Qt::PlainText);
      w = l;
      break;
    }
    case Kind::Edit: w = new EditWidget(static_cast<TEdit&>(c), parent); break;
    case Kind::Memo: {
      auto* m = new QPlainTextEdit(parent);
      m->setReadOnly(static_cast<TMemo&>(c).read_only);
      m->setLineWrapMode(QPlainTextEdit::NoWrap);
      w = m;
      break;
    }
    case Kind::Panel: {
      // A panel shows its caption in the middle, as the display panels of the pages do.
      auto* f = new QLabel(parent);
      f->setAlignment(Qt::AlignCenter);
      if (static_cast<TPanel&>(c).bevel) f->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
      w = f;
      break;
    }
    case Kind::GroupBox: w = new QGroupBox(parent); break;
    case Kind::Button:
    case Kind::BitBtn: {
      auto* b = new QPushButton(parent);
      auto& btn = static_cast<TButton&>(c);
      QObject::connect(b, &QPushButton::clicked, b, [&btn] { btn.click(); });
      w = b;
      break;
    }
    case Kind::CheckBox: {
      auto* b = new QCheckBox(parent);
      auto& chk = static_cast<TCheckBox&>(c);
      QObject::connect(b, &QCheckBox::clicked, b, [&chk] { chk.user_click(); });
      w = b;
      break;
    }
    case Kind::ComboBox: {
      auto* b = new QComboBox(parent);
      auto& cmb = static_cast<TComboBox&>(c);
      b->setMaxVisibleItems(std::max(cmb.drop_down_count, 8));
      QObject::connect(b, &QComboBox::activated, b, [&cmb](int i) { cmb.user_select(i); });
      w = b;
      break;
    }
    case Kind::PageControl: {
      auto* t = new QTabWidget(parent);
      t->tabBar()->setFocusPolicy(Qt::NoFocus);
      t->setFocusPolicy(Qt::NoFocus);
      auto& pc = static_cast<TPageControl&>(c);
      if (auto* win = dynamic_cast<FormWindow*>(parent); win && !win->pages) win->pages = t;
      QObject::connect(t, &QTabWidget::currentChanged, t, [&pc, t](int i) {
        if (i >= 0 && i < pc.page_count()) pc.user_select_page(pc.pages()[i]);
        // A page the model refused (a hidden tab reached by keyboard or wheel) is not shown.
        TTabSheet* a = pc.active_page();
        if (a && a->page_index() != t->currentIndex()) {
          QSignalBlocker block(t);
          t->setCurrentIndex(a->page_index());
        }
      });
      w = t;
      break;
    }
    case Kind::TabSheet: {
      auto& sheet = static_cast<TTabSheet&>(c);
      auto* tabs = static_cast<QTabWidget*>(parent);
      w = new QWidget();
      QSignalBlocker block(tabs);
      tabs->addTab(w, qs(sheet.caption()));
      break;
    }
    case Kind::StatusBar: w = new StatusWidget(static_cast<TStatusBar&>(c), parent); break;
    case Kind::ProgressBar: {
      auto* p = new QProgressBar(parent);
      p->setTextVisible(false);
      w = p;
      break;
    }
    case Kind::TrackBar: {
      auto* s = new QSlider(Qt::Horizontal, parent);
      auto& trk = static_cast<TTrackBar&>(c);
      s->setTickPosition(QSlider::TicksBelow);
      s->setTickInterval(trk.frequency);
      QObject::connect(s, &QSlider::valueChanged, s, [&trk](int v) { trk.user_move(v); });
      w = s;
      break;
    }
  }
  w->setObjectName(qs(c.name()));
  w->setProperty("granix_model", QVariant::fromValue(static_cast<void*>(&c)));
  c.peer = w;
  controls_[w] = &c;
  return w;
}

void QtBackend::push_all(TControl& c) {
  for (Prop p :
       {Prop::Caption, Prop::Bounds, Prop::Alignment, Prop::Enabled, Prop::Hint, Prop::Color,
        Prop::Font, Prop::ReadOnly, Prop::MaxLength, Prop::Items, Prop::ItemIndex, Prop::Checked,
        Prop::TabVisible, Prop::Range, Prop::Position, Prop::Panels, Prop::Lines, Prop::ActivePage})
    changed(c, p);
  if (c.kind() != Kind::Form && c.kind() != Kind::TabSheet) widget_of(c)->setVisible(c.visible());
}

void QtBackend::form_created(TForm& f) {
  if (dynamic_cast<TDataModule*>(&f)) return;  // non-visual
  create_widget(f, nullptr);
  for (const auto& comp : f.components()) {
    auto* c = dynamic_cast<TControl*>(comp.get());
    if (c) create_widget(*c, widget_of(*c->parent()));
    if (auto* t = dynamic_cast<TTimer*>(comp.get())) timer_changed(*t);
  }
  push_all(f);
  for (const auto& comp : f.components())
    if (auto* c = dynamic_cast<TControl*>(comp.get())) push_all(*c);
  // Page controls select their active page once every page exists.
  for (const auto& comp : f.components())
    if (auto* pc = dynamic_cast<TPageControl*>(comp.get())) changed(*pc, Prop::ActivePage);
}

void QtBackend::form_destroyed(TForm& f) {
  for (const auto& comp : f.components()) {
    if (auto* c = dynamic_cast<TControl*>(comp.get())) {
      controls_.erase(widget_of(*c));
      c->peer = nullptr;
    }
    if (auto* m = dynamic_cast<TPopupMenu*>(comp.get())) {
      delete static_cast<QMenu*>(m->peer);
      m->peer = nullptr;
    }
    if (auto* t = dynamic_cast<TTimer*>(comp.get())) timer_destroyed(*t);
  }
  if (auto* w = static_cast<FormWindow*>(f.peer)) {
    controls_.erase(w);
    w->closing_by_model = true;
    delete w;
    f.peer = nullptr;
  }
}

void QtBackend::changed(TControl& c, Prop p) {
  QWidget* w = widget_of(c);
  if (!w) return;
  QSignalBlocker block(w);
  switch (p) {
    case Prop::Visible:
      if (c.kind() != Kind::Form && c.kind() != Kind::TabSheet) w->setVisible(c.visible());
      break;
    case Prop::Enabled:
      if (c.kind() == Kind::GroupBox)
        GroupInputBlock::set_blocked(w, !c.enabled());
      else
        w->setEnabled(c.enabled());
      break;
    case Prop::Caption:
      switch (c.kind()) {
        case Kind::Form: w->setWindowTitle(qs(c.caption())); break;
        case Kind::Label:
        case Kind::Panel: static_cast<QLabel*>(w)->setText(qs(c.caption())); break;
        case Kind::Edit: {
          auto* e = static_cast<QLineEdit*>(w);
          if (e->text() != qs(c.caption())) e->setText(qs(c.caption()));
          break;
        }
        case Kind::Button:
        case Kind::BitBtn:
        case Kind::CheckBox: static_cast<QAbstractButton*>(w)->setText(qs(c.caption())); break;
        case Kind::GroupBox: static_cast<QGroupBox*>(w)->setTitle(qs(c.caption())); break;
        case Kind::TabSheet: {
          auto& sheet = static_cast<TTabSheet&>(c);
          auto* tabs = static_cast<QTabWidget*>(widget_of(*sheet.page_control()));
          tabs->setTabText(sheet.page_index(), qs(c.caption()));
          break;
        }
        default: break;
      }
      break;
    case Prop::Bounds:
      if (c.kind() == Kind::Form)
        w->resize(c.width(), c.height());
      else if (c.kind() != Kind::TabSheet)
        w->setGeometry(c.left(), c.top(), c.width(), c.height());
      break;
    case Prop::Align: break;
    case Prop::Alignment:
      if (c.kind() == Kind::Label) {
        auto a = static_cast<TLabel&>(c).alignment();
        Qt::Alignment h = a == TAlignment::taCenter         ? Qt::AlignHCenter
                          : a == TAlignment::taRightJustify ? Qt::AlignRight
                                                            : Qt::AlignLeft;
        static_cast<QLabel*>(w)->setAlignment(h | Qt::AlignVCenter);
      }
      break;
    case Prop::Hint: w->setToolTip(qs(c.hint())); break;
    case Prop::Color:
      if (c.kind() == Kind::StatusBar) {
        w->update();
      } else if (c.kind() == Kind::Edit || c.kind() == Kind::Memo || c.kind() == Kind::Panel) {
        QPalette pal = w->palette();
        QColor col = qcolor(c.color(), QApplication::palette());
        if (c.kind() == Kind::Panel) {
          pal.setColor(QPalette::Window, col);
        } else {
          // The fill is for the enabled look; a disabled edit keeps the style's disabled fill.
          for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
            pal.setColor(g, QPalette::Base, col);
        }
        w->setPalette(pal);
        w->setAutoFillBackground(c.kind() == Kind::Panel && !(c.color() & kSystemColor));
      }
      break;
    case Prop::Font: {
      if (c.kind() == Kind::StatusBar) w->update();
      w->setFont(qfont(c.font(), QApplication::font()));
      // The font colour is for the enabled look; disabled controls keep the style's greyed text.
      QPalette pal = w->palette();
      QColor col = qcolor(c.font().color, QApplication::palette());
      for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(g, QPalette::WindowText, col);
        pal.setColor(g, QPalette::Text, col);
      }
      w->setPalette(pal);
      break;
    }
    case Prop::ReadOnly:
      if (c.kind() == Kind::Edit)
        static_cast<QLineEdit*>(w)->setReadOnly(static_cast<TEdit&>(c).read_only());
      break;
    case Prop::MaxLength: break;  // applied to the user's edits (EditWidget)
    case Prop::Items:
      if (c.kind() == Kind::ComboBox) {
        auto& cmb = static_cast<TComboBox&>(c);
        auto* b = static_cast<QComboBox*>(w);
        QStringList items;
        for (const auto& i : cmb.items()) items << qs(i);
        b->clear();
        b->addItems(items);
        b->setCurrentIndex(cmb.item_index());
      }
      break;
    case Prop::ItemIndex:
      if (c.kind() == Kind::ComboBox)
        static_cast<QComboBox*>(w)->setCurrentIndex(static_cast<TComboBox&>(c).item_index());
      break;
    case Prop::Checked:
      if (c.kind() == Kind::CheckBox)
        static_cast<QCheckBox*>(w)->setChecked(static_cast<TCheckBox&>(c).checked());
      break;
    case Prop::TabVisible:
      if (c.kind() == Kind::TabSheet) {
        auto& sheet = static_cast<TTabSheet&>(c);
        auto* tabs = static_cast<QTabWidget*>(widget_of(*sheet.page_control()));
        QSignalBlocker bt(tabs);
        tabs->setTabVisible(sheet.page_index(), sheet.tab_visible());
        // Qt's keyboard and wheel stepping skip disabled tabs only; the page itself keeps the
        // model's enabled state.
        tabs->setTabEnabled(sheet.page_index(), sheet.tab_visible());
        w->setEnabled(sheet.enabled());
        if (TTabSheet* a = sheet.page_control()->active_page())
          tabs->setCurrentIndex(a->page_index());
      }
      break;
    case Prop::ActivePage:
      if (c.kind() == Kind::PageControl) {
        auto& pc = static_cast<TPageControl&>(c);
        if (pc.active_page())
          static_cast<QTabWidget*>(w)->setCurrentIndex(pc.active_page()->page_index());
      }
      break;
    case Prop::Range:
    case Prop::Position:
      if (c.kind() == Kind::ProgressBar) {
        auto& pb = static_cast<TProgressBar&>(c);
        auto* q = static_cast<QProgressBar*>(w);
        q->setRange(pb.min(), pb.max());
        q->setValue(pb.position());
      } else if (c.kind() == Kind::TrackBar) {
        auto& tb = static_cast<TTrackBar&>(c);
        auto* q = static_cast<QSlider*>(w);
        q->setRange(tb.min(), tb.max());
        q->setValue(tb.position());
        q->setTickInterval(tb.frequency);
      }
      break;
    case Prop::Panels:
      if (c.kind() == Kind::StatusBar) w->update();
      break;
    case Prop::Lines:
      if (c.kind() == Kind::Memo) {
        QStringList l;
        for (const auto& s : static_cast<TMemo&>(c).lines()) l << qs(s);
        static_cast<QPlainTextEdit*>(w)->setPlainText(l.join('\n'));
      }
      break;
    case Prop::Focus:
      pushing_focus_ = true;
      w->setFocus(Qt::OtherFocusReason);
      pushing_focus_ = false;
      break;
    case Prop::ModalResult: {
      auto it = loop_of_.find(static_cast<TForm*>(&c));
      if (it != loop_of_.end() && static_cast<TForm&>(c).modal_result() != mrNone)
        it->second->quit();
      break;
    }
  }
}

void QtBackend::on_focus_changed(QWidget*, QWidget* now) {
  // A null target is the window losing activation (another program, a menu): no focus move.
  if (pushing_focus_ || !now) return;
  TControl* c = nullptr;
  for (QWidget* w = now; w && !c; w = w->parentWidget()) c = control_of(w);
  auto* wc = dynamic_cast<TWinControl*>(c);
  if (!wc || !wc->focusable()) return;
  TControl* top = wc;
  while (top->parent()) top = top->parent();
  auto* form = static_cast<TForm*>(top);
  if (form->active_control() == wc) return;
  // A press moves the focus before its control takes the press, so the handlers of the focus
  // move run in between. A box they show takes the input while it is up: the press's release,
  // however soon it came, ends in the box and never reaches the control, which would take the
  // press afterwards and stay down. The control gets its release after the press, as one click.
  auto* button = qobject_cast<QAbstractButton*>(now);
  const bool pressed = button && (QGuiApplication::mouseButtons() & Qt::LeftButton);
  form->focus_control(wc);
  if (pressed && !(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
    const QPointF middle = QRectF(button->rect()).center();
    QCoreApplication::postEvent(
        button,
        new QMouseEvent(QEvent::MouseButtonRelease, middle, button->mapToGlobal(middle),
                        Qt::LeftButton, Qt::NoButton, QGuiApplication::keyboardModifiers()));
  }
}

void QtBackend::client_to_screen(const TControl& c, int& x, int& y) {
  QWidget* w = widget_of(c);
  if (!w) return;
  QPoint p = w->mapToGlobal(QPoint(x, y));
  x = p.x();
  y = p.y();
}

}  // namespace qtui
