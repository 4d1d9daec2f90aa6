// The toolbar's tests share this form window: the ten toolbar buttons, an OK
// button and an entry, and what the buttons show.
#pragma once

#include <vector>

#include "platform/classlib/toolbar.h"
#include "platform/ui/props.h"
#include "platform/ui/window.h"

namespace tbtest {

namespace ctl = rt::ctl;
namespace prop = rt::prop;
namespace TB = cl::ToolbarButton;

enum FEQ { LIST = 1, NAME = 20, OK = 22 };

// A form window with the ten toolbar buttons, an OK button and an entry.
struct FormWindow {
  rt::Window w{rt::win::Window, "Form"};
  FormWindow() {
    for (int b = TB::First; b <= TB::Last; ++b) w.add(b, ctl::Button);
    w.add(OK, ctl::Button, "OK");
    w.add(NAME, ctl::Entry, "@s20");
  }
  std::vector<int> enabled() {
    std::vector<int> out;
    for (int b = TB::First; b <= TB::Last; ++b)
      if (w.enabled(b)) out.push_back(b);
    return out;
  }
  std::vector<int> tipped() {
    std::vector<int> out;
    for (int b = TB::First; b <= TB::Last; ++b)
      if (!w.prop(b, prop::Tip).empty()) out.push_back(b);
    return out;
  }
};

}  // namespace tbtest
