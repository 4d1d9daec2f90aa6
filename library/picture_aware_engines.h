// ZLSTRPICCT and ZLTYPPICCT: the string and typed translation engines with a
// locale and picture engine attached. A text that has no translation of its
// own and looks like a date, time or number picture is handed to the picture
// engine, which gives the picture that fits its locale; so an application's
// date, time and number fields follow the user's locale without any entry in
// the translation file, and such pictures are never recorded as misses.
//
// Both engines are one template over their base engine. The picture engine
// is not owned: the caller sets it up, releases it, and keeps it alive while
// the engine uses it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "library/locale_picture_engine.h"
#include "library/string_engine.h"
#include "library/typed_engine.h"
#include "platform/core/text.h"

namespace zl {

// True when the text starts with a date, time or number picture: '@' and
// then 'D', 'T' or 'N' in either case. Ordinary texts that merely start with
// "D@" or "T@" are not pictures: the picture engine would turn them into a
// time picture or put an '@' in front, and they are translated and recorded
// like any other text.
bool looksLikePicture(std::string_view text);

template <class Engine>
class PictureAware : public Engine {
 public:
  ZLPICCT* PC = nullptr;  // the picture engine; none: no picture hand-off

  // 1 when a picture engine is set and the text looks like a picture.
  std::uint8_t ISPICTURE(std::string_view text) override { return PC && looksLikePicture(text) ? 1 : 0; }

  // The picture for the picture engine's locale, with its entry flags; the
  // text unchanged under OFFFLAG (or without a picture engine).
  std::string TRANSLATEPICTURE(std::string_view text) override {
    if (this->OFFFLAG || !PC) return std::string(text);
    return PC->TRANSLATEPICTURE(rt::clipped(text));
  }

  virtual void SETPICTURECLASS(ZLPICCT& pictures) { PC = &pictures; }
};

class ZLSTRPICCT : public PictureAware<ZLSTRCT> {};
class ZLTYPPICCT : public PictureAware<ZLTYPCT> {};

}  // namespace zl
