// The display in force and the headless display.
#include "platform/ui/display.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "platform/ui/runtime_detail.h"

namespace rt {

namespace {
// Created as a headless display on first use when none has been set.
std::mutex g_displayMutex;
std::shared_ptr<Display> g_display;
// Displays replaced while a thread may still use them stay alive to the end.
std::vector<std::shared_ptr<Display>> g_retired;
}  // namespace

// The reference outlives the lock; retiring replaced displays keeps it valid for a thread still
// using it after setDisplay.
Display& display() {
  std::lock_guard lk(g_displayMutex);
  if (!g_display) g_display = std::make_shared<HeadlessDisplay>();
  return *g_display;
}

void setDisplay(std::shared_ptr<Display> d) {
  std::lock_guard lk(g_displayMutex);
  if (g_display) g_retired.push_back(g_display);
  // A null display installs a fresh headless one.
  g_display = d ? std::move(d) : std::make_shared<HeadlessDisplay>();
}

DisplayChoice chooseDisplay(std::vector<std::string>& args) {
  DisplayChoice c;
  std::string wanted;
  bool given = false;
  const std::string option = "--display=";
  // Every --display= argument is removed from args; when several are given, the last one wins.
  for (auto it = args.begin(); it != args.end();) {
    if (it->rfind(option, 0) == 0) {
      wanted = it->substr(option.size());
      given = true;
      it = args.erase(it);
    } else {
      ++it;
    }
  }
  auto env = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : std::string();
  };
  if (!given) {
    wanted = env("ZL_DISPLAY");
    given = !wanted.empty();
  }
  // An explicit but unknown name sets error and leaves kind at its default.
  if (given) {
    if (wanted == "screen")
      c.kind = DisplayKind::Screen;
    else if (wanted == "headless")
      c.kind = DisplayKind::Headless;
    else
      c.error = "unknown display \"" + wanted + "\" (use screen or headless)";
    return c;
  }
  // Without a choice, any of these non-empty variables picks the screen.
  bool screen = !env("DISPLAY").empty() || !env("WAYLAND_DISPLAY").empty() || !env("QT_QPA_PLATFORM").empty();
  c.kind = screen ? DisplayKind::Screen : DisplayKind::Headless;
  return c;
}

namespace {
std::atomic<TextMeasure> g_measure{nullptr};
}  // namespace

void setTextMeasure(TextMeasure measure) { g_measure = measure; }

long Display::textWidth(const std::string& text, const std::string& fontName, int fontSize, int fontStyle) const {
  if (TextMeasure m = g_measure.load()) return m(text, fontName, fontSize, fontStyle);
  // Fallback estimate: 5 characters at 10 points give 50000/144 = 347 units; a style of 700 or
  // more adds a tenth, giving 381. The count is in bytes, not characters.
  if (fontSize <= 0) fontSize = 10;
  // A point is 1000/72 units; half a point-size per character.
  long width = static_cast<long>(text.size()) * fontSize * 1000 / 144;
  if (fontStyle >= 700) width += width / 10;
  return width;
}

// The headless display's state is guarded by the scheduler's lock, because a
// box waiting for the driver is part of the scheduler's picture of "idle".

namespace {
BoxTap& boxTap() {
  static BoxTap tap;  // guarded by the scheduler's lock
  return tap;
}
}  // namespace

void setBoxTap(BoxTap tap) {
  std::lock_guard lk(detail::scheduler().m);
  boxTap() = std::move(tap);
}

DialogReply HeadlessDisplay::show(const DialogRequest& request) {
  auto& s = detail::scheduler();
  std::unique_lock lk(s.m);
  if (keepsRecords_) shown_.push_back(request);
  // Scripted replies per kind are used first, in the order given, and the request is recorded even
  // then.
  auto& script = scripts_[request.kind];
  if (!script.empty()) {
    DialogReply r = script.front();
    script.pop_front();
    return r;
  }
  detail::ThreadCtx& ctx = detail::current();
  // A default reply is used when not interactive, when the caller is not a registered runtime
  // thread, or for HALT unless haltWaits_ is set.
  if (!interactive_ || !ctx.registered || (request.kind == DialogRequest::Halt && !haltWaits_))
    return defaultReply(request);
  int id = nextId_++;
  Pending entry;
  entry.id = id;
  entry.request = request;
  pending_.push_back(std::move(entry));
  // Runs on every exit, an exception included, while lk is still held, since it is declared after
  // it; the reply is copied out before this removes the entry.
  struct Forget {
    HeadlessDisplay& d;
    int id;
    ~Forget() {
      auto& list = d.pending_;
      list.erase(std::remove_if(list.begin(), list.end(), [&](const Pending& p) { return p.id == id; }), list.end());
      d.withdrawn(id);
    }
  };
  // Looked up by id each time, because other boxes add and remove entries in pending_ while this
  // one waits.
  auto find = [this, id]() -> Pending* {
    for (auto& p : pending_)
      if (p.id == id) return &p;
    return nullptr;
  };
  Forget forget{*this, id};
  for (;;) {
    presented(id, request);
    detail::waitForUser(lk, ctx, [find] { return find()->answered; });
    const BoxTap& tap = boxTap();
    // A tap that returns true holds the answer back: the entry is reset and the same box is
    // presented again.
    if (!tap || !tap(request, find()->reply)) break;
    find()->answered = false;  // held back: the box waits again, shown afresh
  }
  return find()->reply;
}

void HeadlessDisplay::script(DialogRequest::Kind kind, DialogReply reply) {
  std::lock_guard lk(detail::scheduler().m);
  scripts_[kind].push_back(std::move(reply));
}

std::vector<DialogRequest> HeadlessDisplay::shown() const {
  std::lock_guard lk(detail::scheduler().m);
  return shown_;
}

std::vector<DialogRequest> HeadlessDisplay::waiting() const {
  std::lock_guard lk(detail::scheduler().m);
  std::vector<DialogRequest> out;
  for (const auto& p : pending_)
    if (!p.answered) out.push_back(p.request);
  return out;
}

// Answers the oldest unanswered box; notify_all wakes every waiter, and each checks only its own
// entry.
bool HeadlessDisplay::answer(const DialogReply& reply) {
  auto& s = detail::scheduler();
  std::lock_guard lk(s.m);
  for (auto& p : pending_) {
    if (p.answered) continue;
    p.answered = true;
    p.reply = reply;
    s.cv.notify_all();
    return true;
  }
  return false;
}

// False when no box has this id or it is already answered.
bool HeadlessDisplay::answerBox(int id, const DialogReply& reply) {
  auto& s = detail::scheduler();
  std::lock_guard lk(s.m);
  for (auto& p : pending_) {
    if (p.id != id || p.answered) continue;
    p.answered = true;
    p.reply = reply;
    s.cv.notify_all();
    return true;
  }
  return false;
}

void HeadlessDisplay::beep(int sound) {
  // keepsRecords_ is read before the lock is taken.
  if (!keepsRecords_) return;
  std::lock_guard lk(detail::scheduler().m);
  beeps_.push_back(sound);
}

void HeadlessDisplay::help(const std::string& file, const std::string& keyword) {
  if (!keepsRecords_) return;
  std::lock_guard lk(detail::scheduler().m);
  help_ = {file, keyword};
}

std::vector<int> HeadlessDisplay::beeps() const {
  std::lock_guard lk(detail::scheduler().m);
  return beeps_;
}

std::pair<std::string, std::string> HeadlessDisplay::lastHelp() const {
  std::lock_guard lk(detail::scheduler().m);
  return help_;
}

void HeadlessDisplay::setInteractive(bool on) {
  std::lock_guard lk(detail::scheduler().m);
  interactive_ = on;
}

}  // namespace rt
