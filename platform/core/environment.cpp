/*
 * Keeps the LOCALE settings in one process-wide map, guarded by a single mutex that also guards
 * the list of change listeners. locale() checks and upper-cases the name, stores the value,
 * increments an atomic generation counter and then calls every listener; resetLocale() clears the
 * map and notifies with an empty name. Readers look values up by their upper-cased name, and
 * localeSetting() hides a WINDOWS value. buttonCaption() is built on localeSetting().
 */
#include "platform/core/environment.h"
#include "platform/core/text.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <vector>

namespace rt {

namespace {

std::string upperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool isKnownSetting(const std::string& name) {
  static const char* const kNames[] = {"CLACHARSET", "CLACOLSEQ",  "CLAAMPM", "CLAMONTH",
                                       "CLAMON",     "CLADIGRAPH", "CLACASE", "CLABUTTON"};
  for (const char* n : kNames)
    if (name == n) return true;
  // CLAMSG must be followed by at least one character, and all of them must be digits: CLAMSG35 is
  // accepted, while CLAMSG and CLAMSG3x are refused.
  if (name.rfind("CLAMSG", 0) == 0 && name.size() > 6) {
    return std::all_of(name.begin() + 6, name.end(), [](char c) { return c >= '0' && c <= '9'; });
  }
  return false;
}

// Function-local static, built on first use, so callers never depend on the order in which globals
// are initialised. Listener ids start at 1 and are never reused.
struct State {
  std::mutex mutex;
  std::map<std::string, std::string> settings;
  std::vector<std::pair<int, std::function<void(const std::string&)>>> listeners;
  int nextListener = 1;
};

State& state() {
  static State s;
  return s;
}

std::atomic<std::uint64_t> g_generation{0};

// The listeners are copied under the lock and called after it is released. Because the mutex is
// not recursive, a listener can then call locale(), localeSetting() or removeLocaleListener()
// without deadlocking. A listener removed during a notification may still receive that call.
void notify(const std::string& name) {
  std::vector<std::function<void(const std::string&)>> copy;
  {
    std::lock_guard lock(state().mutex);
    for (auto& [id, fn] : state().listeners) copy.push_back(fn);
  }
  for (auto& fn : copy) fn(name);
}

bool isWindows(const std::string& value) { return upperAscii(clip(value)) == "WINDOWS"; }

}  // namespace

bool locale(std::string_view setting, std::string_view value) {
  const std::string name = upperAscii(clipped(setting));
  if (!isKnownSetting(name)) return false;
  {
    std::lock_guard lock(state().mutex);
    state().settings[name] = std::string(value);
  }
  // The counter is raised after the value is stored, so a consumer that sees the new generation
  // also finds the new value.
  ++g_generation;
  notify(name);
  return true;
}

std::optional<std::string> localeRawSetting(std::string_view setting) {
  std::string name = upperAscii(setting);
  std::lock_guard lock(state().mutex);
  auto it = state().settings.find(name);
  if (it == state().settings.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> localeSetting(std::string_view setting) {
  auto raw = localeRawSetting(setting);
  if (raw && isWindows(*raw)) return std::nullopt;
  return raw;
}

void resetLocale() {
  {
    std::lock_guard lock(state().mutex);
    state().settings.clear();
  }
  ++g_generation;
  notify(std::string());
}

std::uint64_t localeGeneration() { return g_generation.load(); }

int addLocaleListener(std::function<void(const std::string&)> listener) {
  std::lock_guard lock(state().mutex);
  int id = state().nextListener++;
  state().listeners.emplace_back(id, std::move(listener));
  return id;
}

void removeLocaleListener(int id) {
  std::lock_guard lock(state().mutex);
  auto& l = state().listeners;
  l.erase(std::remove_if(l.begin(), l.end(), [id](auto& p) { return p.first == id; }), l.end());
}

// The captions come from CLABUTTON split at each comma, with empty pieces kept. For example,
// "OK,Si" gives "OK" for 1 and "Si" for 2, but 3 falls back to "&No". "OK,,No" gives an empty
// caption for 2. A WINDOWS value or an unset setting gives all the defaults.
std::string buttonCaption(int index1to8) {
  static const char* const kDefaults[] = {"OK", "&Yes", "&No", "&Abort", "&Retry", "&Ignore", "Cancel", "&Help"};
  if (index1to8 < 1 || index1to8 > 8) return std::string();
  std::vector<std::string> items;
  if (auto list = localeSetting("CLABUTTON")) {
    std::string cur;
    for (char c : *list) {
      if (c == ',') {
        items.push_back(cur);
        cur.clear();
      } else {
        cur += c;
      }
    }
    items.push_back(cur);
  }
  if (static_cast<std::size_t>(index1to8) <= items.size()) return items[index1to8 - 1];
  return kDefaults[index1to8 - 1];
}

}  // namespace rt
