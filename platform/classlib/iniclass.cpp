// The INI manager: settings and window places in one profile.
#include "platform/classlib/iniclass.h"

#include "platform/core/ini.h"
#include "platform/core/text.h"
#include "platform/ui/window.h"

namespace cl {

namespace {
struct Place {
  const char* key;
  int property;
};
// Both window Fetch and Update walk this table, so each key is read back into the same property it
// was saved from.
constexpr Place kPlaces[] = {
    {"XPos", rt::prop::Xpos}, {"YPos", rt::prop::Ypos}, {"Width", rt::prop::Width}, {"Height", rt::prop::Height}};
}  // namespace

void INIClass::Init(const std::string& fileName) { fileName_ = fileName; }

void INIClass::Kill() { fileName_.clear(); }

std::string INIClass::Fetch(const std::string& section, const std::string& key, const std::string& deflt) {
  return rt::getIni(section, key, deflt, fileName_);
}

bool INIClass::Update(const std::string& section, const std::string& key, const std::string& value) {
  return rt::putIni(section, key, value, fileName_);
}

// The file is read once for all four keys; a key that is missing or not numeric leaves the
// window's property as it was.
void INIClass::Fetch(const std::string& procedure, rt::Window& w) {
  rt::IniFile ini = rt::readIni(fileName_);
  for (const Place& p : kPlaces) {
    auto v = ini.value(procedure, p.key);
    if (v && rt::numeric(*v)) w.setProp(0, p.property, rt::textToInteger(*v));
  }
}

bool INIClass::Update(const std::string& procedure, rt::Window& w) {
  // The edit callback gives false at the first key that cannot be set, skipping the rest; Update
  // returns what editIni makes of that.
  return rt::editIni(fileName_, [&](rt::IniFile& ini) {
    for (const Place& p : kPlaces)
      if (!ini.set(procedure, p.key, std::to_string(w.propNumber(0, p.property)))) return false;
    return true;
  });
}

}  // namespace cl
