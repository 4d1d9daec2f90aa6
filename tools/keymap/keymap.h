// The keys of a window as its definition gives them: every letter its
// controls and menus show and what it presses, the keys of its buttons, and
// the buttons a person reaches by no letter. One rule decides a letter
// (keymap.cpp, and the same rule on the screen, platform/qt):
// - the letter of a caption is the one after its first lone '&';
// - a greyed or hidden control, or a greyed menu item, takes no letter;
// - Alt and a letter that one control of the window shows presses it (a
//   button, a check box, a radio), shows its tab, or takes the keyboard to
//   what it names (a prompt: the input after it; an option: its chosen
//   button; a group: its first control);
// - a letter several controls show moves the keyboard among them in field
//   order, and presses none;
// - a letter of a control of the window wins over the same letter of a
//   menu bar (the window's own or its frame's);
// - inside an open menu the letter alone chooses its item; several items
//   with one letter take the highlight in turn.
#pragma once

#include <string>
#include <vector>

namespace zlkeys {

// The markdown map of every window defined (module/name order).
std::string keyMap();

}  // namespace zlkeys
