// The engines' in-memory tables: the translation table keyed by source text
// and entry type, and the sorted list of texts that found no translation.
// Sources are kept as the fixed-width key field sees them: cut to 255
// characters, trailing blanks not taking part.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zl {

inline constexpr std::size_t kSourceWidth = 255;

// The key form of a source text: cut to 255, clipped.
std::string_view sourceKey(std::string_view text);

struct TranslationEntry {
  std::string replacement;  // clipped
  char luHotKey = ' ';      // the source's hot-key letter (typed entries)
  char repHotKey = ' ';     // the translation's hot-key letter
  bool spare = false;       // room for one hot-key marker (entries read from a file)
};

class TranslationTable {
 public:
  const TranslationEntry* find(std::string_view source, std::uint8_t type) const;
  // Adds or replaces the entry of (source, type).
  void put(std::string_view source, std::uint8_t type, TranslationEntry entry);
  bool erase(std::string_view source, std::uint8_t type);
  void clear() { map_.clear(); }
  std::size_t size() const { return map_.size(); }
  void reserve(std::size_t n) { map_.reserve(n); }
  // Every (source, type, entry), in key order.
  std::vector<std::tuple<std::string, std::uint8_t, TranslationEntry>> sorted() const;

 private:
  // Each key keeps its hash and a look-up carries its own, so the table
  // never hashes a stored text again and compares texts only when the hashes
  // agree (walking a bucket would otherwise touch every text in it).
  struct Key {
    std::string source;
    std::uint8_t type;
    std::size_t hash;
  };
  struct Lookup {
    std::string_view source;
    std::uint8_t type;
    std::size_t hash;
  };
  static Lookup lookup(std::string_view text, std::uint8_t type) noexcept;
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(const Lookup& k) const noexcept { return k.hash; }
    std::size_t operator()(const Key& k) const noexcept { return k.hash; }
  };
  struct Eq {
    using is_transparent = void;
    bool operator()(const auto& a, const auto& b) const {
      return a.hash == b.hash && a.type == b.type && std::string_view(a.source) == std::string_view(b.source);
    }
  };
  std::unordered_map<Key, TranslationEntry, Hash, Eq> map_;
};

// Texts without a translation, each (source, type) once, in key order.
struct Miss {
  std::string source;
  std::uint8_t type = 0;
  char hotKey = ' ';
};

class MissList {
 public:
  // Adds the miss unless (source, type) is already there; true when added.
  bool add(std::string_view source, std::uint8_t type, char hotKey = ' ');
  bool contains(std::string_view source, std::uint8_t type) const;
  void clear() { map_.clear(); }
  std::size_t size() const { return map_.size(); }
  std::vector<Miss> rows() const;

 private:
  struct Less {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return std::pair<std::string_view, std::uint8_t>(a.first, a.second) <
             std::pair<std::string_view, std::uint8_t>(b.first, b.second);
    }
  };
  std::map<std::pair<std::string, std::uint8_t>, char, Less> map_;
};

}  // namespace zl
