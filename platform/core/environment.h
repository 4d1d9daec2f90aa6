// The runtime environment: the texts and settings that LOCALE(setting, value)
// changes and that the runtime consults when it formats, compares and shows.
//
// Settings are stored by name (matched without regard to case) as the raw
// value given to LOCALE. The consumers read them when they need them:
//   CLACASE     case tables behind UPPER/LOWER (code-page module)
//   CLAMONTH,
//   CLAMON,
//   CLAAMPM     month names and AM/PM of the picture formatter
//   CLABUTTON   message-box button captions (platform/ui)
//   CLAMSGn     runtime error texts (errors.h)
//   CLACOLSEQ,
//   CLACHARSET,
//   CLADIGRAPH  stored; their consumers say what they do with them
// A value of "WINDOWS" (any case) means "the built-in behaviour for the
// active code page"; consumers treat it as if the setting were absent.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// LOCALE(setting, value). Returns false for a setting name the runtime does
// not know (nothing is stored then).
bool locale(std::string_view setting, std::string_view value);

// The stored value, or nothing when the setting was never set (or was reset).
// A value equal to "WINDOWS" (any case, trailing blanks ignored) is reported
// as nothing too: it asks for the built-in behaviour.
std::optional<std::string> localeSetting(std::string_view setting);

// The value exactly as stored, "WINDOWS" included.
std::optional<std::string> localeRawSetting(std::string_view setting);

// Forget every setting (back to the built-in environment).
void resetLocale();

// Counts changes, so a consumer can cache what it derives from a setting.
std::uint64_t localeGeneration();

// Called after every change with the upper-cased setting name ("" after a
// reset). Consumers that must react at once (case tables) register here.
// Returns an id for removeLocaleListener.
int addLocaleListener(std::function<void(const std::string& setting)> listener);
void removeLocaleListener(int id);

// The message-box button captions in the order OK, Yes, No, Abort, Retry,
// Ignore, Cancel, Help: CLABUTTON split at its commas, filled up with the
// built-in English captions where it gives fewer than eight.
std::string buttonCaption(int index1to8);

}  // namespace rt
