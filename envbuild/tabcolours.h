// The coloured tabs of the environment builder's sheets: the tabs take two
// colours by turns, and the chosen tab stands out without colour, in black
// bold text; the tab it replaces gets its colours back.
#pragma once

#include <vector>

namespace rt {
class Window;
}

namespace zlev {

class TabColours {
 public:
  static constexpr long long kFirst = 0x808000, kSecond = 0xFFFF00;
  static constexpr long long kNoColour = -1, kBlack = 0, kBold = 700, kNormal = 100;

  // Colours `tabs` of `sheet` (an open window's) and marks the chosen one.
  void Init(rt::Window& w, int sheet, std::vector<int> tabs);
  // The sheet's chosen tab changed (EVENT:NewSelection of the sheet).
  void TakeNewSelection();
  int Current() const { return tab_; }

 private:
  void mark(int tab);

  rt::Window* w_ = nullptr;
  int sheet_ = 0, tab_ = 0;
  long long colour_ = 0, textColour_ = 0;
};

}  // namespace zlev
