// Resource module zlta013: the synchronisation's conflict lists (zlta013_syncdiff.h).
#include "resources/zlta013_syncdiff.h"

#include "platform/ui/resources.h"

namespace {

namespace ctl = rt::ctl;
namespace prop = rt::prop;
using namespace zlta013;

const rt::WindowResource syncDiff(kModule, kWindow, rt::win::Window, [](rt::Window& w) {
  w.setTitle("Syncronize Differences Between Dictionary and Translation Files");
  w.set(prop::FontName, "MS Sans Serif");
  w.set(prop::FontSize, "8");
  w.set(prop::Width, "800");
  w.set(prop::Height, "260");
  w.add(FEQ::LIST1, ctl::List);
  w.setProp(FEQ::LIST1, prop::Format,
            "[92L(2)|M*~Source~S(1020)@s255@/99L(2)|M*~Dict Replacement~S(1020)@s255@1020L(2)|M*~Replace With~"
            "S(1020)@s255@](388)|M~SYNCRONIZED WITH DICTIONARY FILE~S(2040)");
  w.add(FEQ::ADDRIGHT, ctl::Button, ">");
  w.setProp(FEQ::ADDRIGHT, prop::Tip, "Use the dictionary's translation in the translation file");
  w.add(FEQ::ADDLEFT, ctl::Button, "<");
  w.setProp(FEQ::ADDLEFT, prop::Tip, "Use the translation file's translation in the dictionary");
  w.add(FEQ::LIST2, ctl::List);
  w.setProp(FEQ::LIST2, prop::Format,
            "[92L(2)|M*~Source~S(1020)/109L(2)|M*~Dict Replacement~S(1020)20L(2)|M*~Replace With~S(1020)](388)|M~"
            "SYNCRONIZED WITH TRANSLATION FILE~S(2040)");
  w.add(FEQ::REMOVELEFT, ctl::Button, "&Remove");
  w.add(FEQ::REMOVERIGHT, ctl::Button, "R&emove");
  w.add(FEQ::OKBUTTON, ctl::Button, "OK");
  w.add(FEQ::CANCELBUTTON, ctl::Button, "Cancel");
});

}  // namespace
