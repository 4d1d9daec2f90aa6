// The coloured tabs (see tabcolours.h).
#include "envbuild/tabcolours.h"

#include "platform/ui/props.h"
#include "platform/ui/window.h"

namespace zlev {

void TabColours::Init(rt::Window& w, int sheet, std::vector<int> tabs) {
  w_ = &w;
  sheet_ = sheet;
  tab_ = 0;
  // Tabs at even positions (0, 2, …) take kFirst, and those at odd positions take kSecond.
  for (std::size_t i = 0; i < tabs.size(); ++i) w.setProp(tabs[i], rt::prop::Color, i % 2 ? kSecond : kFirst);
  int chosen = static_cast<int>(w.propNumber(sheet, rt::prop::ChoiceFEQ));
  // When the sheet reports no choice (0), the first tab is marked.
  if (chosen == 0 && !tabs.empty()) chosen = tabs.front();
  mark(chosen);
}

void TabColours::TakeNewSelection() {
  if (!w_) return;
  const int chosen = static_cast<int>(w_->propNumber(sheet_, rt::prop::ChoiceFEQ));
  // Re-marking the current tab would save its marked colours as the ones to restore, so it is
  // skipped.
  if (chosen == tab_ || chosen == 0) return;
  if (tab_) {
    w_->setProp(tab_, rt::prop::Color, colour_);
    w_->setProp(tab_, rt::prop::FontColor, textColour_);
    w_->setProp(tab_, rt::prop::FontStyle, kNormal);
  }
  mark(chosen);
}

void TabColours::mark(int tab) {
  tab_ = tab;
  if (!tab) return;
  // The tab's colours are saved here so the next selection can restore them. The font style is not
  // saved; it goes back to kNormal.
  colour_ = w_->propNumber(tab, rt::prop::Color);
  textColour_ = w_->propNumber(tab, rt::prop::FontColor);
  w_->setProp(tab, rt::prop::Color, kNoColour);
  w_->setProp(tab, rt::prop::FontColor, kBlack);
  w_->setProp(tab, rt::prop::FontStyle, kBold);
}

}  // namespace zlev
