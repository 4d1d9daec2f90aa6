// An error manager for tests: it shows nothing, records every box it would
// show (level, text, caption) and answers each with `reply` (OK unless a
// test says otherwise).
#pragma once

#include <string>
#include <vector>

#include "platform/classlib/errorclass.h"
#include "platform/ui/props.h"

namespace zltest {

class RecordingErrors : public cl::ErrorClass {
 public:
  struct Shown {
    int level;
    std::string text, caption;
  };
  long MessageBox(int level, const std::string& text, const rt::Opt& caption, const rt::Opt&, long, long,
                  long) override {
    shown.push_back({level, text, caption.value_or("")});
    return reply;
  }
  std::vector<Shown> shown;
  long reply = rt::button::OK;
};

}  // namespace zltest
