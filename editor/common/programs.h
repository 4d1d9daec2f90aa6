// What the translation editor and the environment builder set up alike: the
// stack of the procedure threads their frames start, and the flags of the
// translation machinery their frames build at start-up.
#pragma once

#include <cstdint>

#include "library/environment_setter.h"
#include "library/string_engine.h"

namespace zledit {

// The stack of a procedure thread started from a frame.
inline constexpr int kThreadStack = 25000;

// The typed engine under the translator loads the program's interface file,
// exports the texts it could not translate back into it, and keeps hot keys.
inline constexpr std::uint8_t kTranslatorFlags =
    zl::ZLSTRCT::FlagLoad | zl::ZLSTRCT::FlagExport | zl::ZLSTRCT::FlagHotKey;

// What the environment setter sets from the interface file: character set,
// collating sequence, digraphs, AM/PM, month names (long and short), case
// table (the system's), button captions and the runtime's message texts.
inline constexpr std::uint32_t kEnvironmentFlags =
    zl::envflag::CharSet | zl::envflag::ColSeq | zl::envflag::Digraph | zl::envflag::AmPm | zl::envflag::Month |
    zl::envflag::Mon | zl::envflag::Case | zl::envflag::WindowsCase | zl::envflag::Buttons | zl::envflag::Errors;

}  // namespace zledit
