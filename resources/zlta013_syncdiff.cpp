// Resource module zlta013: the synchronisation's conflict lists (zlta013_syncdiff.h).
#include "resources/zlta013_syncdiff.h"

#include "platform/ui/resources.h"

namespace {

namespace ctl = rt::ctl;
namespace prop = rt::prop;
using namespace zlta013;

// at sets a control's X, Y, width and height in one call. Every control below is placed with it
// right after being added.
void at(rt::Window& w, int feq, int x, int y, int width, int height) {
  w.setProp(feq, prop::Xpos, x);
  w.setProp(feq, prop::Ypos, y);
  w.setProp(feq, prop::Width, width);
  w.setProp(feq, prop::Height, height);
}

// The places for the window's first size (480 by 200 dialog units); the
// program places everything again whenever the window is sized.
const rt::WindowResource syncDiff(kModule, kWindow, rt::win::Window, [](rt::Window& w) {
  w.setTitle("Syncronize Differences Between Dictionary and Translation Files");
  w.set(prop::FontName, "MS Sans Serif");
  w.set(prop::FontSize, "8");
  w.set(prop::Width, "480");
  w.set(prop::Height, "200");
  // The two lists mirror each other: 2..229 and 251..478 across the 480-wide window, each 182 high
  // from y 2. This leaves the 231..247 gap for the arrow buttons.
  w.add(FEQ::LIST1, ctl::List);
  at(w, FEQ::LIST1, 2, 2, 227, 182);
  w.setProp(FEQ::LIST1, prop::Format,
            "[92L(2)|M*~Source~S(1020)@s255@/99L(2)|M*~Dict Replacement~S(1020)@s255@1020L(2)|M*~Replace With~"
            "S(1020)@s255@](388)|M~SYNCRONIZED WITH DICTIONARY FILE~S(2040)");
  // ADDRIGHT at y 86 and ADDLEFT at y 102 are stacked in the gap, each 14 high with 2 units
  // between them.
  w.add(FEQ::ADDRIGHT, ctl::Button, ">");
  at(w, FEQ::ADDRIGHT, 231, 86, 16, 14);
  w.setProp(FEQ::ADDRIGHT, prop::Tip, "Use the dictionary's translation in the translation file");
  w.add(FEQ::ADDLEFT, ctl::Button, "<");
  at(w, FEQ::ADDLEFT, 231, 102, 16, 14);
  w.setProp(FEQ::ADDLEFT, prop::Tip, "Use the translation file's translation in the dictionary");
  w.add(FEQ::LIST2, ctl::List);
  at(w, FEQ::LIST2, 251, 2, 227, 182);
  w.setProp(FEQ::LIST2, prop::Format,
            "[92L(2)|M*~Source~S(1020)/109L(2)|M*~Dict Replacement~S(1020)20L(2)|M*~Replace With~S(1020)](388)|M~"
            "SYNCRONIZED WITH TRANSLATION FILE~S(2040)");
  // The bottom row at y 186 is 12 high and ends at 198, inside the 200-high window, just below the
  // lists' end at 184.
  w.add(FEQ::REMOVELEFT, ctl::Button, "&Remove");
  at(w, FEQ::REMOVELEFT, 2, 186, 50, 12);
  w.add(FEQ::REMOVERIGHT, ctl::Button, "R&emove");
  at(w, FEQ::REMOVERIGHT, 247, 186, 50, 12);
  w.add(FEQ::OKBUTTON, ctl::Button, "OK");
  // OK at 356 and Cancel at 418 sit at the right end of the row, under LIST2.
  at(w, FEQ::OKBUTTON, 356, 186, 50, 12);
  w.add(FEQ::CANCELBUTTON, ctl::Button, "Cancel");
  at(w, FEQ::CANCELBUTTON, 418, 186, 50, 12);
});

}  // namespace
