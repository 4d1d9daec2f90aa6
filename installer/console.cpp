// Message boxes on the terminal; see console.h.
#include "installer/console.h"

#include <unistd.h>

#include <string>

#include "platform/core/codepage.h"

namespace vq {

namespace {

void print(std::FILE* f, const rt::DialogRequest& r) {
  if (r.caption && !r.caption->empty()) std::fprintf(f, "%s\n", rt::toUtf8(*r.caption).c_str());
  for (const std::string& line : r.lines()) std::fprintf(f, "%s\n", rt::toUtf8(line).c_str());
  std::fflush(f);
}

}  // namespace

// Only an answer that says Ignore goes on (i, I or Enter alone); a or A, and
// the end of the input (Ctrl-D, a closed terminal), abort. Anything else is
// asked again: a stray key must not let the command write.
int ConsoleDisplay::askAbortOrIgnore() {
  for (;;) {
    std::fprintf(err_, "Abort or Ignore? [a/I] ");
    std::fflush(err_);
    std::string answer;
    int c = 0;
    while ((c = std::fgetc(in_)) != EOF && c != '\n') answer += static_cast<char>(c);
    if (c == EOF && answer.empty()) {
      std::fprintf(err_, "\n");
      return rt::button::Abort;
    }
    if (!answer.empty() && answer.back() == '\r') answer.pop_back();
    if (answer.empty() || answer == "i" || answer == "I") return rt::button::Ignore;
    if (answer == "a" || answer == "A") return rt::button::Abort;
    if (c == EOF) return rt::button::Abort;
  }
}

rt::DialogReply ConsoleDisplay::show(const rt::DialogRequest& r) {
  rt::DialogReply reply = rt::defaultReply(r);
  switch (r.kind) {
    case rt::DialogRequest::Message: {
      bool warning = r.icon && (*r.icon == rt::icon::Exclamation || *r.icon == rt::icon::Hand);
      print(warning ? err_ : out_, r);
      reply.button = r.defaultResult();
      break;
    }
    case rt::DialogRequest::Stop:
    case rt::DialogRequest::Halt: {
      print(err_, r);
      if (r.kind == rt::DialogRequest::Stop && in_ && ::isatty(::fileno(in_))) reply.button = askAbortOrIgnore();
      break;
    }
    default: break;
  }
  return reply;
}

}  // namespace vq
