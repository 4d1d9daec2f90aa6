// The registry of window and report definitions and of linked icons.
#include "platform/ui/resources.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>

namespace rt {

namespace {

// Only ASCII letters change, so registry keys ignore case only for them.
std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// The names are kept as registered for display, while the map key is uppercased.
struct Definition {
  std::string module, name;
  int type = win::Window;
  WindowDefinition define;
};

struct Registry {
  std::mutex m;
  std::map<std::pair<std::string, std::string>, Definition> windows;
  std::map<std::string, std::string> icons;
};

Registry& registry() {
  // A function-local static is built on first use, and its initialization is thread-safe in C++11.
  static Registry r;
  return r;
}

bool find(const std::string& module, const std::string& name, Definition& out) {
  Registry& r = registry();
  std::lock_guard lk(r.m);
  auto it = r.windows.find({upper(module), upper(name)});
  if (it == r.windows.end()) return false;
  // The definition is copied out under the lock, so the define callback later runs without holding
  // it.
  out = it->second;
  return true;
}

}  // namespace

void registerWindow(const std::string& module, const std::string& name, int type, WindowDefinition define) {
  Registry& r = registry();
  std::lock_guard lk(r.m);
  // Registering the same module and name again, in any case, replaces the earlier entry.
  r.windows[{upper(module), upper(name)}] = Definition{module, name, type, std::move(define)};
}

bool windowDefined(const std::string& module, const std::string& name) {
  Definition d;
  return find(module, name, d);
}

std::unique_ptr<Window> createWindow(const std::string& module, const std::string& name) {
  Definition d;
  if (!find(module, name, d)) return nullptr;
  auto w = std::make_unique<Window>(d.type);
  w->module = d.module;
  w->name = d.name;
  if (d.define) d.define(*w);
  return w;
}

bool buildWindow(Window& w, const std::string& module, const std::string& name) {
  Definition d;
  // This refuses an unknown definition, a different window type, or a window that already has
  // fields, so a definition is never applied twice.
  if (!find(module, name, d) || w.type() != d.type || !w.fieldOrder().empty()) return false;
  w.module = d.module;
  w.name = d.name;
  if (d.define) d.define(w);
  return true;
}

std::vector<std::pair<std::string, std::string>> definedWindows() {
  Registry& r = registry();
  std::lock_guard lk(r.m);
  std::vector<std::pair<std::string, std::string>> out;
  // Pairs come out ordered by the uppercased key.
  for (const auto& [key, d] : r.windows) out.emplace_back(d.module, d.name);
  return out;
}

void registerIcon(const std::string& name, std::string data) {
  Registry& r = registry();
  std::lock_guard lk(r.m);
  r.icons[upper(name)] = std::move(data);
}

bool iconAvailable(const std::string& name) {
  if (name.empty()) return false;
  {
    Registry& r = registry();
    std::lock_guard lk(r.m);
    if (r.icons.count(upper(name))) return true;
  }
  // Names beginning with '~' are looked up only among registered icons. Other names may also be
  // regular files on disk, and filesystem errors give false.
  if (name[0] == '~') return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(name, ec);
}

std::string iconData(const std::string& name) {
  Registry& r = registry();
  std::lock_guard lk(r.m);
  auto it = r.icons.find(upper(name));
  // Unknown names give an empty string, including icons found only as files on disk.
  return it == r.icons.end() ? std::string() : it->second;
}

}  // namespace rt
