// The automatic layout of a window's controls: kept places where every
// control has one, else prompts beside their inputs, rows of buttons, and
// the lists and texts taking the room that is left.
#include "platform/qt/guiwindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>
#include <cmath>

#include "platform/qt/guishared.h"

namespace rt::qt {

namespace {

bool isMenuPart(int type) {
  return type == ctl::MenuBar || type == ctl::Menu || type == ctl::Item || type == ctl::ToolBar;
}

bool stretchy(const WindowShot& s, int feq) {
  const ControlShot* c = s.control(feq);
  if (!c) return false;
  if (c->type == ctl::List || c->type == ctl::Sheet) return true;
  if (c->type == ctl::Text && !isFlagSet(c->prop(prop::Single))) return true;
  if (c->type == ctl::Group || c->type == ctl::Option || c->type == ctl::Tab)
    for (const auto& k : s.controls)
      if (k.parent == feq && stretchy(s, k.feq)) return true;
  return false;
}

// A button that belongs beside the input before it: "..." (a lookup) or one with no caption.
bool smallButton(const ControlShot& c) {
  if (c.type != ctl::Button) return false;
  QString t = plain(qs(c.prop(prop::Text))).trimmed();
  return t.isEmpty() || t.count('.') == t.size();
}

bool positioned(const ControlShot& c) { return !c.prop(prop::Xpos).empty() && !c.prop(prop::Ypos).empty(); }
}  // namespace

void GuiWindow::layoutChildren(int parent, QWidget* host) {
  std::vector<const ControlShot*> kids;
  for (const auto& c : shot_.controls)
    if (c.parent == parent && !isMenuPart(c.type) && !(c.type == ctl::Region && !positioned(c))) kids.push_back(&c);
  const bool absolute = !kids.empty() && std::all_of(kids.begin(), kids.end(), [](auto* c) { return positioned(*c); });
  if (absolute) {
    // Where every control has its place, the places are kept. A prompt still
    // names the input after it, so its hot key reaches that input.
    int right = 0, bottom = 0;
    QLabel* prompt = nullptr;
    for (const ControlShot* c : kids) {
      QWidget* w = makeControl(*c, host);
      if (prompt && w && namedByLetter(c->type)) prompt->setBuddy(w);
      prompt = c->type == ctl::Prompt ? static_cast<QLabel*>(w) : nullptr;
      if (!w) continue;
      QSize hint = w->sizeHint();
      int x = static_cast<int>(std::lround(number(c->prop(prop::Xpos)) * unitX_));
      int y = static_cast<int>(std::lround(number(c->prop(prop::Ypos)) * unitY_));
      int wd = c->prop(prop::Width).empty() ? hint.width()
                                            : static_cast<int>(std::lround(number(c->prop(prop::Width)) * unitX_));
      int ht = c->prop(prop::Height).empty() ? hint.height()
                                             : static_cast<int>(std::lround(number(c->prop(prop::Height)) * unitY_));
      w->setGeometry(x, y, wd, ht);
      placed_.insert(c->feq);
      right = std::max(right, x + wd);
      bottom = std::max(bottom, y + ht);
    }
    host->setMinimumSize(right + 8, bottom + 8);
    overlayRegions(parent, host);
    return;
  }
  const ControlShot* self = parent ? shot_.control(parent) : nullptr;
  if (self && self->type == ctl::Option && kids.size() > 4 &&
      std::all_of(kids.begin(), kids.end(), [](auto* c) { return c->type == ctl::Radio; })) {
    // Many choices side by side in columns, read down each column.
    auto* grid = new QGridLayout(host);
    const int columns = kids.size() > 8 ? 3 : 2;
    const int rows = static_cast<int>((kids.size() + columns - 1) / columns);
    for (std::size_t i = 0; i < kids.size(); ++i)
      if (QWidget* w = makeControl(*kids[i], host))
        grid->addWidget(w, static_cast<int>(i) % rows, static_cast<int>(i) / rows);
    for (int col = 0; col < columns; ++col) grid->setColumnStretch(col, 1);
    overlayRegions(parent, host);
    return;
  }
  auto* grid = new QGridLayout(host);
  grid->setColumnStretch(1, 1);
  int row = 0;
  bool stretched = false;
  const std::size_t n = kids.size();
  auto place = [&](QWidget* w, int column, int span, const ControlShot& c) {
    grid->addWidget(w, row, column, 1, span);
    if (stretchy(shot_, c.feq)) {
      grid->setRowStretch(row, 1);
      stretched = true;
    }
    ++row;
  };
  for (std::size_t i = 0; i < n; ++i) {
    const ControlShot& c = *kids[i];
    if (c.type == ctl::Prompt && i + 1 < n && isFormInput(kids[i + 1]->type)) {
      // A prompt and the input it names make a row; small buttons after the
      // input ("...") stay beside it.
      auto* label = static_cast<QLabel*>(makeControl(c, host));
      const ControlShot& in = *kids[++i];
      QWidget* input = makeControl(in, host);
      if (namedByLetter(in.type)) label->setBuddy(input);
      bool tall = in.type == ctl::List || (in.type == ctl::Text && !isFlagSet(in.prop(prop::Single)));
      grid->addWidget(label, row, 0, tall ? Qt::AlignTop | Qt::AlignLeft : Qt::AlignVCenter | Qt::AlignLeft);
      QHBoxLayout* trail = nullptr;
      while (i + 1 < n && smallButton(*kids[i + 1])) {
        if (!trail) trail = new QHBoxLayout;
        trail->addWidget(makeControl(*kids[++i], host));
      }
      if (trail) {
        grid->addWidget(input, row, 1);
        grid->addLayout(trail, row, 2);
        if (stretchy(shot_, in.feq)) grid->setRowStretch(row, 1), stretched = true;
        ++row;
      } else {
        place(input, 1, 2, in);
      }
      continue;
    }
    if (c.type == ctl::Button) {
      // Texts and images go at the left of the window's last row of buttons.
      auto isText = [](const ControlShot* k) {
        return k->type == ctl::SString || k->type == ctl::String || k->type == ctl::Image;
      };
      bool tail = true;  // only buttons and texts from here to the end
      for (std::size_t k = i; k < n; ++k)
        if (kids[k]->type != ctl::Button && !isText(kids[k])) tail = false;
      if (tail) {
        // The window's closing buttons (OK, Cancel and the like, even with a
        // message between them) make one row at the right, the texts before
        // them at the left.
        auto* h = new QHBoxLayout;
        bool anyText = false;
        for (std::size_t k = i; k < n; ++k)
          if (isText(kids[k]))
            if (QWidget* t = makeControl(*kids[k], host)) h->addWidget(t, 1), anyText = true;
        if (!anyText) h->addStretch(1);
        for (std::size_t k = i; k < n; ++k)
          if (!isText(kids[k])) h->addWidget(makeControl(*kids[k], host));
        grid->addLayout(h, row++, 0, 1, 3);
        break;
      }
      // A run of buttons makes a row; the last row of a window's buttons
      // (OK, Cancel) sits at the right.
      std::size_t j = i;
      while (j < n && kids[j]->type == ctl::Button) ++j;
      bool last = true;
      for (std::size_t k = j; k < n; ++k)
        if (kids[k]->type != ctl::SString && kids[k]->type != ctl::String) last = false;
      auto* h = new QHBoxLayout;
      if (last) h->addStretch(1);
      for (std::size_t k = i; k < j; ++k) h->addWidget(makeControl(*kids[k], host));
      if (!last) h->addStretch(1);
      grid->addLayout(h, row++, 0, 1, 3);
      i = j - 1;
      continue;
    }
    QWidget* w = makeControl(c, host);
    if (!w) continue;
    if (isFormInput(c.type) || c.type == ctl::Check || c.type == ctl::Radio)
      place(w, 1, 2, c);
    else
      place(w, 0, 3, c);
  }
  if (!stretched) grid->setRowStretch(row, 1);
  overlayRegions(parent, host);
}

}  // namespace rt::qt
