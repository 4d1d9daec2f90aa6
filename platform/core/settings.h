// Installation settings that every program of the system reads from the one
// same place: the settings file "zl.INI" in configDir() (section and key as
// below), each setting overridable by an environment variable.
//
// The dictionary password is the owner under which every program opens a
// dictionary file (an OWNER, ENCRYPT data file): a dictionary written under
// one password opens only under the same one, so all programs of an
// installation must read the same value. It is never logged or shown, and
// nothing here writes it anywhere.
//
//   zl.INI:    [Dictionary]
//              Password=...
//   override:  ZL_DICT_PASSWORD=...
//
// Without either, the built-in default applies.
#pragma once

#include <string>

namespace rt {

inline constexpr const char* kSettingsFile = "zl.INI";
inline constexpr const char* kDictionarySection = "Dictionary";
inline constexpr const char* kDictionaryPasswordKey = "Password";
inline constexpr const char* kDictionaryPasswordEnv = "ZL_DICT_PASSWORD";
inline constexpr const char* kDefaultDictionaryPassword = "KWT5392M";

// The dictionary password in force: the environment variable when set and
// not blank, else the settings file's value when present and not blank, else
// the default. Trailing blanks do not count (as for any owner). Read afresh
// on each call, so a program that opens a dictionary always uses the value
// in force at that moment.
std::string dictionaryPassword();

}  // namespace rt
