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
      if (r.kind == rt::DialogRequest::Stop && in_ && ::isatty(::fileno(in_))) {
        std::fprintf(err_, "Abort or Ignore? [a/I] ");
        std::fflush(err_);
        int c = std::fgetc(in_);
        reply.button = (c == 'a' || c == 'A') ? rt::button::Abort : rt::button::Ignore;
      }
      break;
    }
    default: break;
  }
  return reply;
}

}  // namespace vq
