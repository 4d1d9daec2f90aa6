// UT_FILTERWINDOW (filterwindow.h).
#include "strman/util/filterwindow.h"

#include "platform/core/text.h"
#include "platform/ui/props.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"

namespace zl {

void UT_FILTERWINDOW(std::string& text) {
  using namespace FilterWindow;
  std::string typed = text.substr(0, std::min<std::size_t>(text.size(), 20));
  rt::Window w(rt::win::Window, "Filter");
  w.add(Prompt, rt::ctl::Prompt, "&Show records containing:");
  w.add(Text, rt::ctl::Entry, "@s20");
  w.add(OK, rt::ctl::Button, "OK");
  w.add(Cancel, rt::ctl::Button, "Cancel");
  w.open();
  w.bind(Text, typed);
  bool ok = false;
  while (w.accept()) {
    if (rt::event() != rt::ev::Accepted) continue;
    if (rt::field() == OK) {
      w.update();
      ok = true;
      break;
    }
    if (rt::field() == Cancel) break;
  }
  w.close();
  text = ok ? rt::clip(typed.substr(0, std::min<std::size_t>(typed.size(), 20))) : std::string();
}

}  // namespace zl
