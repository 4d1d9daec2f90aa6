// Keeping a window's widgets up to date from each new copy of the window:
// its title and status bar, a place the program sets, and each control's
// state, font and colours (its kind does the rest).
#include "platform/qt/guiwindow.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/qt/controlkinds.h"
#include "platform/qt/guishared.h"
#include "platform/qt/icons.h"
#include "platform/ui/report.h"
#include "platform/ui/user.h"

namespace rt::qt {

namespace {

QColor colour(const std::string& v) { return runtimeColour(v).value_or(QColor()); }

bool isColour(const std::string& v) { return runtimeColour(v).has_value(); }

}  // namespace

void GuiWindow::update(const WindowShot& shot) {
  if (!shot_.sameStructure(shot)) {
    // CREATE or DESTROY: the window is built anew where it stands.
    QRect g = top_ ? top_->geometry() : QRect();
    bool shown = top_ && top_->isVisible();
    delete top_;
    top_ = nullptr;
    main_ = nullptr;
    mdi_ = nullptr;
    status_ = nullptr;
    zones_.clear();
    widgets_.clear();
    actions_.clear();
    barWidgets_.clear();
    menus_.clear();
    sheetOfTab_.clear();
    placed_.clear();
    shownText_.clear();
    overlays_.clear();
    delete filter_;
    filter_ = nullptr;
    shot_ = shot;
    build();
    applyWindow(nullptr);
    for (const auto& c : shot_.controls) applyControl(c, nullptr);
    applying_ = true;
    if (g.isValid()) top_->setGeometry(g);
    if (shown) top_->show();
    applying_ = false;
    placeEditors();
    followFocus(nullptr);
    return;
  }
  WindowShot old = std::move(shot_);
  shot_ = shot;
  applyWindow(&old);
  for (std::size_t i = 0; i < shot_.controls.size(); ++i) {
    const ControlShot& c = shot_.controls[i];
    const ControlShot& o = old.controls[i];
    bool radioOfChangedOption = false;
    if (c.type == ctl::Radio)
      if (const ControlShot* opt = old.control(c.parent)) radioOfChangedOption = !(*opt == *shot_.control(c.parent));
    if (c == o && !radioOfChangedOption && !isEditable(c.type)) continue;
    applyControl(c, &o);
  }
  placeEditors();
  followFocus(&old);
}

void GuiWindow::applyWindow(const WindowShot* old) {
  QString title = qs(shot_.prop(prop::Text));
  if (top_->windowTitle() != title) {
    top_->setWindowTitle(title);
    if (old) fitTitle();
  }
  for (std::size_t z = 0; z < zones_.size(); ++z) {
    QString t = z < shot_.status.size() ? qs(shot_.status[z]) : QString();
    if (zones_[z]->text() != t) zones_[z]->setText(t);
  }
  if (!placedOnce_ || !old) return;
  // The program placed the window (INI place-keeping): where it differs from what we know.
  auto dlu = [&](int p) { return shot_.prop(p); };
  if (dlu(prop::Xpos) == old->prop(prop::Xpos) && dlu(prop::Ypos) == old->prop(prop::Ypos) &&
      dlu(prop::Width) == old->prop(prop::Width) && dlu(prop::Height) == old->prop(prop::Height))
    return;
  QRect want(number(dlu(prop::Xpos), known_.x()), number(dlu(prop::Ypos), known_.y()),
             number(dlu(prop::Width), known_.width()), number(dlu(prop::Height), known_.height()));
  if (want == known_) return;
  known_ = want;
  applying_ = true;
  // The position is the frame's (as move() and pos() have it) and the size
  // the inside's, both ways, so a kept place comes back where it was.
  if (!dlu(prop::Xpos).empty() && !dlu(prop::Ypos).empty() && !neverPlaced(shot_))
    top_->move(static_cast<int>(std::lround(want.x() * unitX_)), static_cast<int>(std::lround(want.y() * unitY_)));
  if (want.width() > 0 && want.height() > 0)
    top_->resize((QSize(static_cast<int>(std::lround(want.width() * unitX_)),
                        static_cast<int>(std::lround(want.height() * unitY_))) +
                  edges())
                     .expandedTo(top_->minimumSizeHint()));
  keepInside();
  applying_ = false;
}

void GuiWindow::applyLook(const ControlShot& c, const ControlShot* old, QWidget* w) {
  auto same = [&](int p) { return old && old->prop(p) == c.prop(p); };
  if (!same(prop::FontName) || !same(prop::FontSize) || !same(prop::FontStyle)) {
    // The control's own font, over the window's.
    QFont f = top_->font();
    if (std::string n = c.prop(prop::FontName); !n.empty()) f.setFamily(fontFamily(n));
    if (int s = number(c.prop(prop::FontSize)); s > 0) f.setPointSize(s);
    if (std::string st = c.prop(prop::FontStyle); !st.empty()) {
      const int style = number(st);
      if (style & 0xFFF) f.setWeight(static_cast<QFont::Weight>(std::clamp(style & 0xFFF, 100, 900)));
      f.setItalic((style & fontstyle::Italic) != 0);
      f.setUnderline((style & fontstyle::Underline) != 0);
      f.setStrikeOut((style & fontstyle::Strikeout) != 0);
    }
    if (old || f != top_->font()) w->setFont(f);
  }
  if (same(prop::FontColor) && same(prop::Color) && same(prop::SelectedColor) && same(prop::SelectedFillColor)) return;
  // Colours are 0x00BBGGRR; a control without them keeps the style's.
  QPalette p = top_->palette();
  if (std::string fc = c.prop(prop::FontColor); isColour(fc)) {
    p.setColor(QPalette::WindowText, colour(fc));
    p.setColor(QPalette::Text, colour(fc));
    p.setColor(QPalette::ButtonText, colour(fc));
  }
  const std::string bg = c.prop(prop::Color);
  if (isColour(bg)) {
    p.setColor(QPalette::Base, colour(bg));
    p.setColor(QPalette::Window, colour(bg));
    p.setColor(QPalette::Button, colour(bg));
  }
  if (std::string s = c.prop(prop::SelectedColor); isColour(s)) p.setColor(QPalette::HighlightedText, colour(s));
  if (std::string s = c.prop(prop::SelectedFillColor); isColour(s)) p.setColor(QPalette::Highlight, colour(s));
  w->setAutoFillBackground(isColour(bg) && (qobject_cast<QLabel*>(w) || qobject_cast<QGroupBox*>(w)));
  w->setPalette(p);
}

void GuiWindow::applyControl(const ControlShot& c, const ControlShot* old) {
  const bool hidden = isFlagSet(c.prop(prop::Hide));
  const bool disabled = isFlagSet(c.prop(prop::Disable));
  const QString text = hotKeyText(qs(c.prop(prop::Text)));
  if (QAction* a = action(c.feq)) {
    QString t = c.type == ctl::Button ? caption(c) : text;  // a tool
    if (c.type != ctl::Menu && a->text() != t) a->setText(t);
    if (c.type == ctl::Menu && a->text() != text) a->setText(text);
    if (c.type == ctl::Button && old && old->prop(prop::Icon) != c.prop(prop::Icon))
      a->setIcon(iconFor(c.prop(prop::Icon)));
    a->setVisible(!hidden);
    // A menu's own widget too: it sets its action again whenever its window is enabled.
    if (QMenu* m = menu(c.feq)) m->setEnabled(!disabled);
    a->setEnabled(!disabled);
    a->setStatusTip(qs(c.prop(prop::Msg)));
    a->setToolTip(qs(c.prop(prop::Tip)).isEmpty() ? plain(t) : qs(c.prop(prop::Tip)));
    return;
  }
  const ControlKind* kind = controlKind(c.type);
  if (c.type == ctl::Tab) {
    // A tab shows on its sheet, not as a widget of its own.
    if (kind) kind->apply(*this, c, old, widget(c.feq));
    return;
  }
  QWidget* w = widget(c.feq);
  if (!w) return;
  if ((hidden || disabled) && w->hasFocus()) {
    // A control hidden or greyed while it has the keyboard (an edit in place
    // that ends by Enter or Esc) gives it back to the control that had it
    // before (its list), not to the control after it in the window.
    QWidget* back = widget(editedList(c.feq));
    if (!back && priorFocus_ && priorFocus_ != w && top_->isAncestorOf(priorFocus_)) back = priorFocus_;
    if (back && back->isVisible() && back->isEnabled() && back->focusPolicy() != Qt::NoFocus) {
      back->setFocus(Qt::OtherFocusReason);
      lastFocus_ = back;
      if (const int feq = back->property("zlFeq").toInt()) act([feq](Window& m) { user::focus(m, feq); });
    }
  }
  QSignalBlocker block(w);
  if (auto b = barWidgets_.find(c.feq); b != barWidgets_.end() && b->second) {
    // The bar shows and hides its widgets itself, after their actions.
    if (b->second->isVisible() == hidden) b->second->setVisible(!hidden);
  } else if (w->isHidden() != hidden) {
    w->setVisible(!hidden);
  }
  if (w->testAttribute(Qt::WA_ForceDisabled) != disabled) w->setEnabled(!disabled);
  if (old && placed_.count(c.feq)) applyPlace(c, *old, w);
  QString tip = qs(c.prop(prop::Tip));
  if (w->toolTip() != tip) w->setToolTip(tip);
  w->setStatusTip(qs(c.prop(prop::Msg)));
  applyLook(c, old, w);
  if (kind) kind->apply(*this, c, old, w);
}

void GuiWindow::refreshText(const ControlShot& c, const ControlShot* old, const QString& current,
                            const std::function<void(const QString&)>& set) {
  // The model's text replaces what the control shows unless the user is
  // typing there (and the model did not change it meanwhile). A field's
  // trailing blanks are not shown: the caret cannot go after them, and
  // text typed at the end is not pushed past the field's length.
  const std::string screen = c.prop(prop::ScreenText);
  const std::string shows = withoutFieldBlanks(screen);
  const bool modelChanged = !old || old->prop(prop::ScreenText) != screen;
  const std::string now = ansi(current);
  bool typing = !isFlagSet(c.prop(prop::Hide)) && now != shownText_[c.feq];
  if ((modelChanged || !typing) && !showsFieldText(now, screen)) {
    set(qs(shows));
    shownText_[c.feq] = shows;
    return;
  }
  // Not typing: what the control shows is the model's text (with the
  // blanks a person typed and the program echoed, when it shows them).
  shownText_[c.feq] = typing ? shows : now;
}

}  // namespace rt::qt
