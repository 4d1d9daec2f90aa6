// Whole-window translation of the engines: the title, the system font, and
// every control's translatable properties in field order, with the list
// format, choice list and picture rules of each engine.
#include "library/string_engine.h"

#include "library/builtin_tables.h"
#include "library/typed_engine.h"
#include "library/zlutil.h"

namespace zl {

namespace {

// Translates a whole window in place through the string engine (ZLSTRCT) and the typed engine
// (ZLTYPCT). TRANSLATE does this in order: it renews the title, pushes the window group font's
// typeface and character set to the system properties, then walks every field, translating each
// field's listed properties and then applying the group font. TRANSLATEPROPERTY picks a rule for
// each property. Formats go through TRANSLATEFORMAT, and picture texts of entry-like controls
// become an '@'-prefixed key of at most 40 characters, with string pictures skipped. Everything
// else is a plain lookup. A property is written back only when its translation differs from the
// control's current value.
bool isPictureControl(int type) {
  return type == ctl::ENTRY || type == ctl::STRINGUSE || type == ctl::SPIN || type == ctl::COMBO;
}

// Field 0 stands for the window itself, so its type comes from the window rather than from a
// control's Type property.
int controlType(const rt::Window& w, int feq) {
  return feq == 0 ? w.type() : static_cast<int>(w.propNumber(feq, prop::Type));
}

// A control's picture as the engines look it up: at most 40 characters,
// with its leading '@'. Empty for a control without a picture.
std::string pictureBuffer(std::string_view text) {
  if (util::isBlank(text)) return {};
  std::string buf(util::cut(text, 40));
  // Prefixing comes after the first cut, so the result is cut again. "N10.2" becomes "@N10.2", and
  // a 40-character text without '@' loses its last character to make room.
  if (buf[0] != '@') buf = std::string(util::cut("@" + buf, 40));
  return buf;
}

// Only the letter after '@' decides, in either case. "@s20" and "@S20" are both string pictures,
// which both engines leave untranslated.
bool isStringPicture(const std::string& buf) { return buf.size() >= 2 && util::upperAnsi(buf[1]) == 'S'; }

void setIfChanged(rt::Window& w, int feq, int property, const std::string& before, const std::string& after) {
  if (after != before) w.setProp(feq, property, after);
}

}  // namespace

std::string ZLSTRCT::TRANSLATETITLE(rt::Window& w) { return TRANSLATESTRING(w.title()); }

void ZLSTRCT::TRANSLATE(rt::Window& w) {
  // Nothing is touched until the engine is initialized, and OFFFLAG turns window translation off
  // entirely.
  if (!INITIALIZED || OFFFLAG) return;
  w.setTitle(TRANSLATETITLE(w));
  // The system font is changed only when the window group's FLAG is set. A blank typeface or a
  // zero character set leaves that system value as it was.
  if (WINFONTG.FLAG) {
    if (!util::isBlank(WINFONTG.TYPEFACE)) rt::setSystemProp(prop::FontName, WINFONTG.TYPEFACE);
    if (WINFONTG.CHARSET != 0) rt::setSystemProp(prop::CharSet, std::to_string(WINFONTG.CHARSET));
  }
  // nextField(0) gives the first field and 0 ends the walk. Each field's texts are translated
  // before its font is assigned.
  for (int feq = w.nextField(0); feq != 0; feq = w.nextField(feq)) {
    TRANSLATEPROPERTIES(w, feq);
    ASSIGNFONT(w, feq);
  }
}

void ZLSTRCT::TRANSLATEPROPERTIES(rt::Window& w, int feq) {
  if (!INITIALIZED || OFFFLAG) return;
  // A control type with no list from controlProperties gets no property translated.
  const std::vector<int>* props = controlProperties(controlType(w, feq));
  if (!props) return;
  for (int p : *props) TRANSLATEPROPERTY(w, feq, p);
}

void ZLSTRCT::TRANSLATEPROPERTY(rt::Window& w, int feq, int property) {
  if (OFFFLAG) return;
  // Outside application windows only fields 1 to 2999 are translated, so field 0 (the window) and
  // higher numbers are skipped here.
  if (w.type() != ctl::APPLICATION && (feq < 1 || feq > 2999)) return;
  const std::string value = w.prop(feq, property);
  if (property == prop::Format) {
    setIfChanged(w, feq, property, value, TRANSLATEFORMAT(value));
  } else if (property == prop::From) {
    // The whole list of choices is one lookup text.
    if (!util::isBlank(value) && value.find('|') != std::string::npos)
      setIfChanged(w, feq, property, value, TRANSLATESTRING(value));
  } else if (property == prop::Text && isPictureControl(controlType(w, feq))) {
    std::string buf = pictureBuffer(value);
    if (buf.empty() || isStringPicture(buf)) return;
    // Only the type letter is upper-cased, so "@n10.2" and "@N10.2" look up the same text. The
    // translation is compared with, and replaces, the control's unmodified text.
    std::string key = buf;  // its first two characters upper-cased
    if (key.size() > 1) key[1] = util::upperAnsi(key[1]);
    setIfChanged(w, feq, property, value, TRANSLATESTRING(key));
  } else {
    setIfChanged(w, feq, property, value, TRANSLATESTRING(value));
  }
}

void ZLSTRCT::ASSIGNFONT(rt::Window& w, int feq) {
  const VQFONTGT* g = nullptr;
  // Application and plain windows take WINFONTG, and reports take RPTFONTG. Any other window type
  // gets no font assigned.
  if (w.type() == ctl::APPLICATION || w.type() == ctl::WINDOW)
    g = &WINFONTG;
  else if (w.type() == ctl::REPORT)
    g = &RPTFONTG;
  if (!g || !g->FLAG) return;
  // A blank or 0 field keeps the control's own value.
  if (!util::isBlank(g->TYPEFACE)) w.setProp(feq, prop::FontName, g->TYPEFACE);
  if (g->SIZE) w.setProp(feq, prop::FontSize, static_cast<long long>(g->SIZE));
  if (g->COLOR) w.setProp(feq, prop::FontColor, static_cast<long long>(g->COLOR));
  if (g->STYLE) w.setProp(feq, prop::FontStyle, static_cast<long long>(g->STYLE));
  if (g->CHARSET) w.setProp(feq, prop::FontCharSet, static_cast<long long>(g->CHARSET));
}

// ---- typed engine -----------------------------------------------------------

std::uint8_t ZLTYPCT::GETTYPE(rt::Window& w, int feq, int property) const {
  // For Text, a control type that has its own text type wins. Otherwise the property's type
  // applies, and a property with none counts as TypeString.
  if (property == prop::Text)
    if (std::uint8_t t = textType(controlType(w, feq)); t != 0) return t;
  std::uint8_t t = propertyType(property);
  return t ? t : static_cast<std::uint8_t>(TypeString);
}

// The title is looked up under the Text type of the window itself (field 0).
std::string ZLTYPCT::TRANSLATETITLE(rt::Window& w) { return TRANSLATESTRING(w.title(), GETTYPE(w, 0, prop::Text)); }

void ZLTYPCT::TRANSLATEPROPERTY(rt::Window& w, int feq, int property) {
  // Unlike the string engine, this version checks no field range and has no special rule for From.
  // A choice list is looked up whole under its property type like any other property.
  if (OFFFLAG) return;
  const std::string value = w.prop(feq, property);
  if (property == prop::Format) {
    setIfChanged(w, feq, property, value, TRANSLATEFORMAT(value));
  } else if (property == prop::Text && isPictureControl(controlType(w, feq))) {
    std::string buf = pictureBuffer(value);
    if (buf.empty() || isStringPicture(buf)) return;
    // The picture buffer is looked up with its type letter in the case the control has it, under
    // the control's text type.
    setIfChanged(w, feq, property, value, TRANSLATESTRING(buf, GETTYPE(w, feq, prop::Text)));
  } else {
    setIfChanged(w, feq, property, value, TRANSLATESTRING(value, GETTYPE(w, feq, property)));
  }
}

}  // namespace zl
