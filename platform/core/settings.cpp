// The installation settings shared by every program (see settings.h).
#include "platform/core/settings.h"

#include <cstdlib>

#include "platform/core/ini.h"
#include "platform/core/text.h"

namespace rt {

std::string dictionaryPassword() {
  if (const char* env = std::getenv(kDictionaryPasswordEnv)) {
    std::string v = clip(env);
    if (!v.empty()) return v;
  }
  std::string v = clip(getIni(kDictionarySection, kDictionaryPasswordKey, "", kSettingsFile));
  if (!v.empty()) return v;
  return kDefaultDictionaryPassword;
}

}  // namespace rt
