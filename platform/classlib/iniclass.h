// INIClass: the class library's INI manager over one profile (GETINI and
// PUTINI, platform/core/ini.h), plus saving and restoring a window's position
// and size under a procedure's name.
//
// Window places are kept in the section named after the procedure, keys
// "XPos", "YPos", "Width" and "Height". A value missing from the
// file leaves the window's own value alone.
#pragma once

#include <string>

namespace rt {
class Window;
}

namespace cl {

class INIClass {
 public:
  virtual ~INIClass() = default;

  // The profile's name as GETINI takes it ("zlta.INI": the configuration folder).
  virtual void Init(const std::string& fileName);
  virtual void Kill();
  const std::string& FileName() const { return fileName_; }

  virtual std::string Fetch(const std::string& section, const std::string& key,
                            const std::string& deflt = std::string());
  // False when the value could not be written (the runtime error says why).
  virtual bool Update(const std::string& section, const std::string& key, const std::string& value);

  // A window's position and size under the procedure's name.
  virtual void Fetch(const std::string& procedure, rt::Window& w);
  virtual bool Update(const std::string& procedure, rt::Window& w);

 private:
  std::string fileName_;
};

}  // namespace cl
