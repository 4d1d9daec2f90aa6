// The batch jobs' display (jobdisplay.h).
#include "strman/host/jobdisplay.h"

#include <unistd.h>

#include <iostream>
#include <string_view>

#include "platform/classlib/process.h"
#include "platform/core/codepage.h"
#include "platform/core/text.h"
#include "platform/ui/props.h"
#include "platform/ui/window.h"

namespace zlsm {

// terminal_ is fixed once, from whether descriptor 2 (stderr) is a terminal; changed() draws
// progress only when it is.
JobDisplay::JobDisplay(std::string label) : label_(std::move(label)), terminal_(::isatty(2) == 1) {}

// Erases a progress line still on the terminal, so that later output starts at the line's
// beginning.
JobDisplay::~JobDisplay() { clearLine(); }

// Builds a reply marked completed that names `file`, and sets it through the base display's script
// for File requests.
void JobDisplay::answerFileDialog(const std::string& file) {
  rt::DialogReply r;
  r.completed = true;
  r.file = file;
  script(rt::DialogRequest::File, r);
}

rt::DialogReply JobDisplay::show(const rt::DialogRequest& request) {
  // Only Message and Stop boxes are handled here; every other request goes unchanged to
  // HeadlessDisplay::show.
  if (request.kind == rt::DialogRequest::Message || request.kind == rt::DialogRequest::Stop) {
    if (request.kind == rt::DialogRequest::Message && request.caption) {
      // A Message whose caption was given an answer on the command line returns that button and
      // counts no problem.
      auto it = answers_.find(*request.caption);
      if (it != answers_.end()) {
        HeadlessDisplay::show(request);  // kept in the record of boxes shown
        rt::DialogReply r;
        r.button = it->second;
        return r;
      }
    }
    clearLine();
    // The box's non-blank lines are joined by single spaces: lines "A", "", "B" give "A B".
    std::string text;
    for (const std::string& line : request.lines())
      if (!line.empty()) text += (text.empty() ? "" : " ") + line;
    // Nobody is there to press OK: the job ends by itself.
    for (const std::string_view press : {"  Press OK to end this procedure.", " Press OK to end this procedure."})
      if (const std::size_t at = text.find(press); at != std::string::npos) text.erase(at, press.size());
    text = rt::toUtf8(text);
    // The text is already UTF-8, so each runtime name is converted before it is searched for.
    for (const auto& [runtimeName, shown] : names_) {
      const std::string name = rt::toUtf8(runtimeName);
      // On past each replacement: the name shown may hold the runtime's
      // name (a file handed over by its own name).
      for (std::size_t at = 0; !name.empty() && (at = text.find(name, at)) != std::string::npos; at += shown.size())
        text.replace(at, name.size(), shown);
    }
    const auto warning = request.caption ? warnings_.find(*request.caption) : warnings_.end();
    if (warning != warnings_.end()) {
      // A warning adds what `about` returns ("zlsm: label: item: text") and is counted in warned_,
      // not problems_.
      std::cerr << "zlsm: " << label_ << ": " << (warning->second ? warning->second() + ": " : std::string()) << text
                << "\n";
      ++warned_;
      return HeadlessDisplay::show(request);
    }
    std::cerr << "zlsm: " << rt::toUtf8(request.caption.value_or("")) << (request.caption ? ": " : "") << text << "\n";
    ++problems_;
    rt::DialogReply r = HeadlessDisplay::show(request);
    // The base's reply is replaced by Cancel when the Message box offers it, so that a Retry loop
    // ends.
    if (request.kind == rt::DialogRequest::Message)
      for (const auto& [button, caption] : request.buttonList())
        if (button == rt::button::Cancel) r.button = button;
    return r;
  }
  return HeadlessDisplay::show(request);
}

void JobDisplay::changed(rt::Window& w, int feq, int property, int) {
  if (!terminal_ || feq != cl::Progress::PctText || property != rt::prop::Text) return;
  if (!w.has(cl::Progress::Thermometer)) return;
  const std::string who =
      w.has(cl::Progress::UserString) ? rt::clip(w.prop(cl::Progress::UserString, rt::prop::Text)) : "";
  // The line is prefixed by the window's user string when it has one, else by label_, as in
  // "build: 42% Completed".
  const std::string line = (who.empty() ? label_ : rt::toUtf8(who)) + ": " + rt::toUtf8(w.prop(feq, property));
  if (line == shown_) return;
  // "\r" returns to the line's start and "\033[K" erases what a longer previous line left behind.
  std::cerr << "\r" << line << "\033[K" << std::flush;
  shown_ = line;
}

void JobDisplay::closed(rt::Window&) { clearLine(); }

void JobDisplay::clearLine() {
  // Nothing was drawn, so nothing is written, and stderr that is not a terminal never gets escape
  // codes.
  if (shown_.empty()) return;
  std::cerr << "\r\033[K" << std::flush;
  shown_.clear();
}

}  // namespace zlsm
