// ZLTYPCT, the typed translation engine: the string engine with an entry type
// on every entry (the same source text may be translated differently as a
// button text, a menu, a tooltip, a list header ...) and with hot-key markers
// kept apart from the texts, so that a translation gets its own hot key
// wherever its letter falls.
//
// Lookups do not change the engine's tables: the hot-key marker goes into the
// returned copy, and the entry-type table is searched without re-sorting.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "library/builtin_tables.h"
#include "library/string_engine.h"

namespace zl {

class ZLTYPCT : public ZLSTRCT {
 public:
  using ZLSTRCT::ADDTRANSLATION;
  using ZLSTRCT::EXPORTTOFILE;
  using ZLSTRCT::INIT;
  using ZLSTRCT::SETEXPORTFILE;
  using ZLSTRCT::SETFILE;
  using ZLSTRCT::TRANSLATESTRING;

  std::uint8_t USEHOTKEY = 0;
  // The entry-type and hot-key fields of the file's record and of the export
  // record (field names).
  std::string ENTRYTYPE, LUHOTKEY, REPHOTKEY, EXPORTENTRYTYPE, EXPORTHOTKEY;

  // The usual set-up over the built-in typed translation file.
  void INIT(const NameOpt& fullPath, const Opt& owner, std::uint8_t flags) override;
  // Set-up over a caller's typed file.
  void INIT(rt::View& v, rt::File& f, std::string_view source, std::string_view luHotKey, std::string_view replacement,
            std::string_view repHotKey, std::string_view entryType, std::uint8_t flags, const Opt& owner = std::nullopt,
            const NameOpt& fullPath = std::nullopt);
  void SETFILE(rt::View& v, rt::File& f, std::string_view source, std::string_view luHotKey,
               std::string_view replacement, std::string_view repHotKey, std::string_view entryType,
               const Opt& owner = std::nullopt, const NameOpt& fullPath = std::nullopt);
  void SETEXPORTFILE(rt::File& f, std::string_view source, std::string_view hotKey, std::string_view entryType);
  void TAKEVIEWRECORD() override;
  void EXPORTTOFILE() override;
  void ASSIGNEXPORTRECORD(const Miss& row) override;

  // ---- overridden slots ----
  void FREE() override;  // the translations only; the misses stay
  void INIT() override;
  void SETFLAGS(std::uint8_t flags) override;
  std::uint8_t ADDTRANSLATION(std::string_view source, std::string_view replacement) override;
  std::string TRANSLATESTRING(std::string_view text) override;
  std::uint8_t ISPICTURE(std::string_view /*text*/) override { return 0; }
  std::string TRANSLATEPICTURE(std::string_view text) override;
  std::string TRANSLATEHEADER(std::string_view header) override;
  std::string TRANSLATEFMTPICTURE(std::string_view picture) override;
  void KILL() override;
  std::string TRANSLATETITLE(rt::Window& w) override;
  // Every control of every window; the entry type by control and property.
  void TRANSLATEPROPERTY(rt::Window& w, int feq, int property) override;

  // ---- appended slots ----
  virtual void LOADTEXTTYPEQ(std::string_view table);
  virtual void LOADPROPTYPEQ(std::string_view table);
  virtual void LOADTYPEQ(std::string_view table);
  virtual std::string TRANSLATESTRING(std::string_view text, std::uint8_t type);
  virtual std::uint8_t GETHOTKEY(std::string& text, char& hotKey) { return splitHotKey(text, hotKey); }
  virtual std::uint8_t ADDHOTKEY(std::string& text, char hotKey) { return restoreHotKey(text, hotKey); }
  virtual void ASSERTS() {}

  // Adds one typed entry as read from a file (the translation keeps room for
  // its hot-key marker). A blank replacement adds nothing.
  void ADDTRANSLATION(std::string_view entryType, std::string_view source, char luHotKey, std::string_view replacement,
                      char repHotKey);

  // Entry types: number to its 8-character name (unknown: "String"), name
  // to number (matched exactly, trailing blanks aside; unknown: 1).
  std::string GETTYPE(std::uint8_t number) const;
  std::uint8_t GETTYPE(std::string_view name) const;
  // The entry type of one property of one control (feq 0: the window).
  std::uint8_t GETTYPE(rt::Window& w, int feq, int property) const;
  // The entry type of a control's PROP:Text by control type (0 when the
  // table has none) and of a property (0 when the table has none).
  std::uint8_t textType(int controlType) const;
  std::uint8_t propertyType(int property) const;
  // Whether texts of a type carry a hot key (false for unknown numbers).
  bool typeHasHotKey(std::uint8_t number) const;

  std::size_t translationCount() const override { return table_.size(); }
  const TranslationTable& table() const { return table_; }

 protected:
  std::vector<EntryTypeRow> types_;  // TYPEQ
  // The types by clipped name, the first of each name in number order (a
  // load asks by name for every record).
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::uint8_t, NameHash, std::equal_to<>> typeByName_;
  void indexTypeNames();
  std::vector<TypeMapEntry> textTypes_, propTypes_;
  void dropTypedTables();
  EngineModule& module() override;
  const char* defaultFileName() const override { return "VQZL_.typ"; }
};

}  // namespace zl
