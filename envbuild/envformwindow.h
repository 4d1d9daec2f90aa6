// The record form EnvF: one environment record on six tabs, filled by hand,
// from a Windows locale and from the dictionary, saved on OK, and written as
// an environment file from its Create Environment File button and menu item.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "envbuild/envbrowse.h"
#include "envbuild/envform.h"

namespace zlev {

// What the form needs from the program around it.
struct EnvFormContext {
  std::string dataPath;  // the data folder (CTL:PATHTOFILES)
  zl::ZLPICCT* pictures = nullptr;
  zl::ZLCHRCT* chars = nullptr;
  std::vector<LocaleRow> locales;  // the locale list's rows
  std::uint32_t defaultLcid = 0;   // the system default locale (0: ask the system)
  // A caption's translation from the dictionary (blank when there is none).
  std::function<std::string(std::string_view)> translate;
  // The system language (WIN.INI [Intl] sLanguage) and the runtime's collating sequence.
  std::function<std::string()> systemLanguage;
  std::function<std::string()> currentSequence;
};

// Runs the form for one request on the calling thread. Insert and Change save
// on OK (true); Delete asks, then deletes the record and its extra error texts.
bool EnvF(FormRequest request, EnvStore& store, EnvRecord& record, const EnvFormContext& context);

// The form as the browse calls it.
EnvFormProc EnvFormProcedure(EnvFormContext context);

}  // namespace zlev
