// EnvP as the browse and the form start it: the environment file writer
// behind its progress window. The record is written on the window's first
// timer event, so Cancel before then leaves any earlier file as it was; the
// file itself is replaced only once the new one is complete.
#pragma once

#include <string_view>

#include "envbuild/envfiles.h"

namespace zlev {

enum class EnvRunResult { Written, NoRecord, Failed, Cancelled };

// Writes the stored record with `languageCode` to `path`. A failure is said
// in a message box; a record that is not stored writes nothing and says nothing.
EnvRunResult RunEnvP(EnvStore& store, std::string_view languageCode, std::string_view path);

}  // namespace zlev
