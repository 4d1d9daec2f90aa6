// Whether a window on the screen shows its texts whole: each prompt or text
// shown (a long one wraps over several lines), each check box and each
// radio must have the room its text needs. For the tests that look at a
// window as a person reads it (tests/windows' sweep, the windows' own tests).
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QWidget>

#include <string>
#include <vector>

namespace zltest {

// The texts of `top` that are shown cut off, each with the room it has and
// the room it needs ("\"Note that the grou...\": 300x17, needs 620x17").
// Only what is shown now counts (the chosen tab's controls).
inline std::vector<std::string> cutTexts(QWidget* top) {
  std::vector<std::string> cut;
  auto say = [&](const QString& text, QSize has, QSize needs) {
    cut.push_back("\"" + text.toStdString() + "\": " + std::to_string(has.width()) + "x" +
                  std::to_string(has.height()) + ", needs " + std::to_string(needs.width()) + "x" +
                  std::to_string(needs.height()));
  };
  for (QWidget* w : top->findChildren<QWidget*>()) {
    if (!w->isVisible() || w->window() != top->window()) continue;
    if (auto* l = qobject_cast<QLabel*>(w)) {
      if (l->text().isEmpty() || !l->pixmap().isNull()) continue;
      // A label that wraps needs its lines' height at its width; one that
      // does not, the width of its longest line.
      const QSize needs = l->wordWrap() ? QSize(l->width(), l->heightForWidth(l->width())) : l->sizeHint();
      if (l->width() < needs.width() || l->height() < needs.height()) say(l->text(), l->size(), needs);
    } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
      auto* b = static_cast<QAbstractButton*>(w);
      if (b->width() < b->sizeHint().width()) say(b->text(), b->size(), b->sizeHint());
    }
  }
  return cut;
}

}  // namespace zltest
