// What the screen shows of a window: a copy of the model taken while the
// baton is held, handed to the GUI thread, which never reads the model itself.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/window.h"

namespace rt::qt {

struct ControlShot {
  int feq = 0, type = 0, parent = 0;
  std::map<int, std::string> props;            // the properties a screen shows; absent = ""
  std::vector<int> alerts;                     // the keys alerted on the control
  std::vector<std::vector<std::string>> rows;  // lists: the rows as shown
  // Lists whose FORMAT gives columns colours ('*'): per row and column the
  // text, background, selected text and selected background (0x00BBGGRR,
  // -1 for none), from the four queue fields after the column's own.
  std::vector<std::vector<std::array<long, 4>>> colours;
  // Lists: the control that edits each column in place (PROP:Edit, by
  // column; 0 where none), empty when no column has one.
  std::vector<int> editors;
  // Lists whose FORMAT gives columns icons ('I', 'J'): the icon names
  // (PROP:IconList 1, 2, ...) and per row and column the icon's number
  // (0 none), from the queue field after the column's own (and its colours).
  std::vector<std::string> iconList;
  std::vector<std::vector<int>> icons;
  int holds = 0;                        // the bytes its variable holds (0: any length)
  bool enabled = true, visible = true;  // with the containers taken into account
  std::string prop(int p) const {
    auto it = props.find(p);
    return it == props.end() ? std::string() : it->second;
  }
  bool operator==(const ControlShot&) const = default;
};

struct WindowShot {
  int id = 0;  // the screen's number for the window
  int type = 0;
  int thread = 0;
  bool active = false;         // its thread's active window
  bool interruptible = false;  // takes input under windows of its thread (prop::Interruptible)
  bool first = false;          // the first window its thread has open (the bottom of its thread)
  int focus = 0;               // the control with the focus in the model
  int focusRequests = 0;       // how often the program has SELECTed: the screen follows a new request
  std::map<int, std::string> props;
  std::vector<std::string> status;  // the status bar zones' texts
  std::vector<int> alerts;
  std::vector<ControlShot> controls;  // in field order
  std::string prop(int p) const {
    auto it = props.find(p);
    return it == props.end() ? std::string() : it->second;
  }
  const ControlShot* control(int feq) const {
    for (const auto& c : controls)
      if (c.feq == feq) return &c;
    return nullptr;
  }
  // The controls' numbers, types and parents: a window whose structure
  // changed is built anew.
  bool sameStructure(const WindowShot& o) const {
    if (controls.size() != o.controls.size() || type != o.type) return false;
    for (std::size_t i = 0; i < controls.size(); ++i)
      if (controls[i].feq != o.controls[i].feq || controls[i].type != o.controls[i].type ||
          controls[i].parent != o.controls[i].parent)
        return false;
    return true;
  }
  bool operator==(const WindowShot&) const = default;
};

// The copy of an open window (call while holding the baton).
WindowShot take(const Window& w, int id);

}  // namespace rt::qt
