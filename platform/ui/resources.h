// Window and report definitions, registered by (resource module, name) and
// built on demand: OPEN of a window "P18$WINDOW" of module "zlstr" becomes
// createWindow("zlstr", "P18$WINDOW"). Definitions are written in code, one
// file per resource module in resources/, each registering itself at start-up:
//
//   static const rt::WindowResource progress("zlstr", "P18$WINDOW", rt::win::Window, [](rt::Window& w) {
//     w.setTitle("Loading File");
//     w.add(1, rt::ctl::Progress);
//   });
//
// Icons whose name starts with '~' ("~BOOKS01.ICO") are linked into the
// program; an icon that is neither linked nor a file never makes anything
// fail, it is simply not shown.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/window.h"

namespace rt {

using WindowDefinition = std::function<void(Window&)>;

// Registers (or replaces) a definition; module and name match without regard to case.
void registerWindow(const std::string& module, const std::string& name, int type, WindowDefinition define);
bool windowDefined(const std::string& module, const std::string& name);
// A window built from its definition, with module and name set; nullptr when
// the module defines no such window.
std::unique_ptr<Window> createWindow(const std::string& module, const std::string& name);
// Builds the definition into `w` (which must be of the definition's type and
// still empty). False when there is no such definition or it does not fit.
bool buildWindow(Window& w, const std::string& module, const std::string& name);
// Every registered (module, name), sorted, as registered.
std::vector<std::pair<std::string, std::string>> definedWindows();

struct WindowResource {
  WindowResource(const std::string& module, const std::string& name, int type, WindowDefinition define) {
    registerWindow(module, name, type, std::move(define));
  }
};

// Linked icons ("~X.ICO").
void registerIcon(const std::string& name, std::string data = std::string());
// A linked icon that is registered, or an icon file that exists.
bool iconAvailable(const std::string& name);
// The bytes of a linked icon ("" when not linked).
std::string iconData(const std::string& name);

}  // namespace rt
