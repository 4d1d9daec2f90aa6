// ZLTYPCT: typed table, typed lookups with hot keys, entry types.
#include "library/typed_engine.h"

#include <algorithm>

#include "library/zlutil.h"

namespace zl {

using util::clip;
using util::isBlank;

// The entry-type tables survive a FREE as well; only KILL drops them.
void ZLTYPCT::FREE() { table_.clear(); }

// Each LOAD...Q call appends, so every table is emptied first; without that, a second INIT would
// hold every built-in row twice.
void ZLTYPCT::INIT() {
  ZLSTRCT::INIT();
  propTypes_.clear();
  LOADPROPTYPEQ(bytes(kPropTypeTable));
  types_.clear();
  LOADTYPEQ(bytes(kTypeTable));
  textTypes_.clear();
  LOADTEXTTYPEQ(bytes(kTextTypeTable));
  INITIALIZED = 1;
}

void ZLTYPCT::SETFLAGS(std::uint8_t flags) {
  ZLSTRCT::SETFLAGS(flags);
  USEHOTKEY = (flags & FlagHotKey) ? 1 : 0;
}

namespace {

// Adds a table's 3-byte entries to a type map and sorts it by its key.
void addTypeMap(std::vector<TypeMapEntry>& map, std::string_view table) {
  for (const TypeMapEntry& e : parseTypeMapTable(table)) map.push_back(e);
  // A stable sort keeps rows with equal keys in load order, so the lower_bound in textType and
  // propertyType finds the earliest loaded of them.
  std::stable_sort(map.begin(), map.end(), [](auto& a, auto& b) { return a.key < b.key; });
}

}  // namespace

void ZLTYPCT::LOADTEXTTYPEQ(std::string_view table) { addTypeMap(textTypes_, table); }

void ZLTYPCT::LOADPROPTYPEQ(std::string_view table) { addTypeMap(propTypes_, table); }

void ZLTYPCT::LOADTYPEQ(std::string_view table) {
  for (EntryTypeRow& e : parseTypeTable(table)) types_.push_back(std::move(e));
  // Sorting by number makes the name index keep the lowest number for each name.
  std::stable_sort(types_.begin(), types_.end(), [](auto& a, auto& b) { return a.number < b.number; });
  indexTypeNames();
}

void ZLTYPCT::indexTypeNames() {
  typeByName_.clear();
  // emplace leaves an existing key alone: with rows (2, "Menu") and (5, "Menu"), "Menu" maps to 2.
  for (const EntryTypeRow& r : types_) typeByName_.emplace(std::string(clip(r.name)), r.number);  // first one wins
}

std::string ZLTYPCT::GETTYPE(std::uint8_t number) const {
  const EntryTypeRow* one = nullptr;
  for (const EntryTypeRow& r : types_) {
    if (r.number == number) return r.name;
    if (r.number == 1 && !one) one = &r;
  }
  // An unknown number gets the name of type 1, and only without a type 1 the name "String" padded
  // to 8 characters.
  return one ? one->name : util::fixed("String", 8);
}

std::uint8_t ZLTYPCT::GETTYPE(std::string_view name) const {
  auto it = typeByName_.find(clip(name));
  return it != typeByName_.end() ? it->second : 1;
}

std::uint8_t ZLTYPCT::textType(int controlType) const {
  auto it = std::lower_bound(textTypes_.begin(), textTypes_.end(), controlType,
                             [](const TypeMapEntry& e, int k) { return e.key < k; });
  // Gives 0 when no row has the key.
  return it != textTypes_.end() && it->key == controlType ? it->type : 0;
}

std::uint8_t ZLTYPCT::propertyType(int property) const {
  auto it = std::lower_bound(propTypes_.begin(), propTypes_.end(), property,
                             [](const TypeMapEntry& e, int k) { return e.key < k; });
  return it != propTypes_.end() && it->key == property ? it->type : 0;
}

bool ZLTYPCT::typeHasHotKey(std::uint8_t number) const {
  for (const EntryTypeRow& r : types_)
    if (r.number == number) return r.hotKey != 0;
  return false;
}

// A blank text, or any text while OFFFLAG is set, comes back clipped. The marker is split off a
// copy of the key only when hot keys apply and the key holds '&'. GETHOTKEY stores the letter in
// luHotKey, and the clipped rest is then the lookup key. An entry with an empty replacement counts
// as a miss.
std::string ZLTYPCT::TRANSLATESTRING(std::string_view text, std::uint8_t type) {
  if (isBlank(text) || OFFFLAG) return std::string(clip(text));
  const bool hot = USEHOTKEY && typeHasHotKey(type);
  std::string_view key = sourceKey(text);
  std::string split;
  char luHotKey = ' ';
  if (hot && key.find('&') != std::string_view::npos) {
    split = std::string(key);
    GETHOTKEY(split, luHotKey);
    key = clip(split);
  }
  if (const auto e = table_.find(key, type); e && !e->replacement.empty()) {
    // A blank luHotKey marks an entry without a hot key; its replacement is returned as stored.
    if (e->luHotKey != ' ' && hot) {
      // The entry's own text with its marker; an entry read from a file has
      // room for exactly one marker, one added by hand has none.
      std::string out(e->replacement);
      if (e->spare) out.push_back(' ');
      ADDHOTKEY(out, e->repHotKey);
      return std::string(clip(out));
    }
    return std::string(e->replacement);
  }
  if (ISPICTURE(text)) return TRANSLATEPICTURE(text);
  // A miss is recorded under the key with its marker removed, together with the source's hot-key
  // letter.
  if (EXPORTFLAG && tables_) misses_.add(key, type, luHotKey);
  return std::string(clip(text));
}

std::string ZLTYPCT::TRANSLATESTRING(std::string_view text) {
  // Unlike the two-argument form, which clips, OFFFLAG here returns the text unchanged.
  if (OFFFLAG) return std::string(text);
  return TRANSLATESTRING(text, TypeString);
}

std::string ZLTYPCT::TRANSLATEHEADER(std::string_view header) {
  if (OFFFLAG) return std::string(header);
  return TRANSLATESTRING(header, TypeLBoxFmt);
}

std::string ZLTYPCT::TRANSLATEFMTPICTURE(std::string_view picture) {
  if (OFFFLAG) return std::string(picture);
  return TRANSLATESTRING(picture, TypePicture);
}

std::string ZLTYPCT::TRANSLATEPICTURE(std::string_view text) {
  if (OFFFLAG) return std::string(text);
  return TRANSLATESTRING(text);
}

void ZLTYPCT::ADDTRANSLATION(std::string_view entryType, std::string_view source, char luHotKey,
                             std::string_view replacement, char repHotKey) {
  if (isBlank(replacement) || !tables_) return;
  // A zero hot key is stored as a blank, so the blank test in TRANSLATESTRING treats it as no hot
  // key.
  table_.put(source, GETTYPE(entryType),
             TranslationEntry{clip(replacement), luHotKey ? luHotKey : ' ', repHotKey ? repHotKey : ' ', true});
  INITIALIZED = 1;
}

std::uint8_t ZLTYPCT::ADDTRANSLATION(std::string_view source, std::string_view replacement) {
  // Returns 1 when nothing was added and 0 when the entry was stored as a plain string entry
  // without hot keys.
  if (!tables_ || isBlank(replacement)) return 1;
  table_.put(source, TypeString, TranslationEntry{clip(replacement)});
  INITIALIZED = 1;
  return 0;
}

void ZLTYPCT::dropTypedTables() {
  types_.clear();
  typeByName_.clear();
  textTypes_.clear();
  propTypes_.clear();
}

void ZLTYPCT::KILL() {
  // Does nothing until INIT or an ADDTRANSLATION has set INITIALIZED; the base engine is torn down
  // before the type tables.
  if (!INITIALIZED) return;
  ZLSTRCT::KILL();
  dropTypedTables();
}

}  // namespace zl
