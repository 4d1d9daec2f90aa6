// The display in force and the headless display.
#include "platform/ui/display.h"

#include <algorithm>
#include <atomic>

#include "platform/ui/runtime_detail.h"

namespace rt {

namespace {
std::mutex g_displayMutex;
std::shared_ptr<Display> g_display;
// Displays replaced while a thread may still use them stay alive to the end.
std::vector<std::shared_ptr<Display>> g_retired;
}  // namespace

Display& display() {
  std::lock_guard lk(g_displayMutex);
  if (!g_display) g_display = std::make_shared<HeadlessDisplay>();
  return *g_display;
}

void setDisplay(std::shared_ptr<Display> d) {
  std::lock_guard lk(g_displayMutex);
  if (g_display) g_retired.push_back(g_display);
  g_display = d ? std::move(d) : std::make_shared<HeadlessDisplay>();
}

namespace {
std::atomic<TextMeasure> g_measure{nullptr};
}  // namespace

void setTextMeasure(TextMeasure measure) { g_measure = measure; }

long Display::textWidth(const std::string& text, const std::string& fontName, int fontSize, int fontStyle) const {
  if (TextMeasure m = g_measure.load()) return m(text, fontName, fontSize, fontStyle);
  if (fontSize <= 0) fontSize = 10;
  // A point is 1000/72 units; half a point-size per character.
  long width = static_cast<long>(text.size()) * fontSize * 1000 / 144;
  if (fontStyle >= 700) width += width / 10;
  return width;
}

// The headless display's state is guarded by the scheduler's lock, because a
// box waiting for the driver is part of the scheduler's picture of "idle".

DialogReply HeadlessDisplay::show(const DialogRequest& request) {
  auto& s = detail::scheduler();
  std::unique_lock lk(s.m);
  shown_.push_back(request);
  auto& script = scripts_[request.kind];
  if (!script.empty()) {
    DialogReply r = script.front();
    script.pop_front();
    return r;
  }
  detail::ThreadCtx& ctx = detail::current();
  if (!interactive_ || !ctx.registered || request.kind == DialogRequest::Halt) return defaultReply(request);
  int id = nextId_++;
  Pending entry;
  entry.id = id;
  entry.request = request;
  pending_.push_back(std::move(entry));
  struct Forget {
    std::deque<Pending>& list;
    int id;
    ~Forget() {
      list.erase(std::remove_if(list.begin(), list.end(), [&](const Pending& p) { return p.id == id; }), list.end());
    }
  };
  auto find = [this, id]() -> Pending* {
    for (auto& p : pending_)
      if (p.id == id) return &p;
    return nullptr;
  };
  Forget forget{pending_, id};
  detail::waitForUser(lk, ctx, [find] { return find()->answered; });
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

void HeadlessDisplay::beep(int sound) {
  std::lock_guard lk(detail::scheduler().m);
  beeps_.push_back(sound);
}

void HeadlessDisplay::help(const std::string& file, const std::string& keyword) {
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
