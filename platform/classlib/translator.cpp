// The class library's own translator: a table of texts and their translations.
#include "platform/classlib/translator.h"

#include "platform/core/text.h"
#include "platform/ui/window.h"

namespace cl {

// Texts are looked up clipped, so "Save" and "Save  " share one entry. With no entry, the clipped
// text comes back rather than the original.
void TranslatorClass::Init() {}

void TranslatorClass::Kill() { table_.clear(); }

std::string TranslatorClass::TranslateString(const std::string& text) {
  std::string key = rt::clip(text);
  auto it = table_.find(key);
  return it == table_.end() ? key : it->second;
}

void TranslatorClass::TranslateProperty(int property, int first, int last, rt::Window& w) {
  auto one = [&](int feq) {
    std::string v = w.prop(feq, property);
    // Blank values are never looked up or rewritten.
    if (rt::clip(v).empty()) return;
    std::string t = TranslateString(v);
    // A value is written back only when it differs from the result. A value with trailing blanks
    // and no translation is therefore written back in its clipped form.
    if (t != v) w.setProp(feq, property, t);
  };
  // Number 0 is the window itself. It is handled here, apart from the field-order loop, whenever
  // first..last spans it: TranslateWindow's range 0..0 reaches only the title.
  if (first <= 0 && last >= 0) one(0);
  for (int feq : w.fieldOrder())
    if (feq >= first && feq <= last) one(feq);
}

void TranslatorClass::TranslateControl(int feq, rt::Window& w) {
  if (!w.has(feq)) return;
  // Every control type has its tip and status message translated.
  for (int property : {rt::prop::Tip, rt::prop::Msg}) TranslateProperty(property, feq, feq, w);
  const rt::Control* c = w.control(feq);
  // Entries, spins and combos keep their picture in the text property.
  bool pictured = c->type() == rt::ctl::Entry || c->type() == rt::ctl::Spin || c->type() == rt::ctl::Combo ||
                  c->type() == rt::ctl::SString || c->type() == rt::ctl::DropCombo;
  // Entries, spins and combos skip their text property, so their picture is left as it is.
  if (!pictured) TranslateProperty(rt::prop::Text, feq, feq, w);
  if (c->type() == rt::ctl::List || c->type() == rt::ctl::Combo || c->type() == rt::ctl::DropList ||
      c->type() == rt::ctl::DropCombo) {
    // Header and group header of columns 1..PROPLIST:Count are translated. A list with zero
    // columns runs no iterations.
    long long columns = w.propNumber(feq, rt::proplist::Count);
    for (int col = 1; col <= columns; ++col) {
      for (int property : {rt::proplist::Header, rt::proplist::GroupHeader}) {
        std::string h = w.prop(feq, property, col);
        if (rt::clip(h).empty()) continue;
        std::string t = TranslateString(h);
        if (t != h) w.setProp(feq, property, t, col);
      }
    }
  }
}

void TranslatorClass::TranslateControls(int first, int last, rt::Window& w) {
  for (int feq : w.fieldOrder())
    if (feq >= first && feq <= last) TranslateControl(feq, w);
}

void TranslatorClass::TranslateWindow(rt::Window& w) {
  TranslateProperty(rt::prop::Text, 0, 0, w);
  for (int feq : w.fieldOrder()) TranslateControl(feq, w);
}

void TranslatorClass::AddTranslation(const std::string& text, const std::string& translation) {
  // Both sides are clipped. Adding the same text again replaces its earlier translation.
  table_[rt::clip(text)] = rt::clip(translation);
}

void TranslatorClass::AddTranslation(const TranslatorGroup& group) {
  // Pairs are added in order, so a text repeated later in the group wins.
  for (const auto& [text, translation] : group) AddTranslation(text, translation);
}

}  // namespace cl
