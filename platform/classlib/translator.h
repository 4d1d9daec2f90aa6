// TranslatorClass: the class library's translator. A window manager that has
// one translates its window when the window opens; a popup menu translates
// its items through it. This base keeps a table of its own (AddTranslation)
// and translates through it; the translation engines' adapters derive from it
// and send every text to an engine instead.
//
// Texts match exactly, with trailing blanks ignored; a text without a
// translation comes back unchanged (clipped).
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace rt {
class Window;
}

namespace cl {

// A group of (text, translation) pairs added in one call.
using TranslatorGroup = std::vector<std::pair<std::string, std::string>>;

class TranslatorClass {
 public:
  virtual ~TranslatorClass() = default;

  virtual void Init();
  virtual void Kill();

  // The window's title and every control's translatable texts.
  virtual void TranslateWindow(rt::Window& w);
  virtual std::string TranslateString(const std::string& text);
  // A control's text, tip, status message and list column headers.
  virtual void TranslateControl(int feq, rt::Window& w);
  // Every control whose number lies in first..last.
  virtual void TranslateControls(int first, int last, rt::Window& w);
  // One property of the controls first..last (feq 0 included when first is 0).
  virtual void TranslateProperty(int property, int first, int last, rt::Window& w);

  virtual void AddTranslation(const std::string& text, const std::string& translation);
  virtual void AddTranslation(const TranslatorGroup& group);

 protected:
  std::map<std::string, std::string> table_;
};

}  // namespace cl
