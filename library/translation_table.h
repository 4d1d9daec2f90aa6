// The engines' in-memory tables: the translation table keyed by source text
// and entry type, and the sorted list of texts that found no translation.
// Sources are kept as the fixed-width key field sees them: cut to 255
// characters, trailing blanks not taking part.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zl {

inline constexpr std::size_t kSourceWidth = 255;

// The key form of a source text: cut to 255, clipped.
std::string_view sourceKey(std::string_view text);
// The text without its trailing blanks (as util::clip), faster on the long
// padding of fixed-width fields.
std::string_view clipField(std::string_view text);

// An allocator for the table's large arrays: from 2 MB on, memory is mapped
// in whole 2 MB units and the system is asked for huge pages there, so that
// filling a large table takes a page fault per 2 MB rather than per 4 KB
// (the first touch of a page is what a large LOAD mostly waits for). Smaller
// arrays come from the heap as usual.
void* allocateLarge(std::size_t bytes);
void freeLarge(void* p, std::size_t bytes) noexcept;

template <class T>
struct LargeAllocator {
  using value_type = T;
  LargeAllocator() = default;
  template <class U>
  LargeAllocator(const LargeAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(allocateLarge(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { freeLarge(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const LargeAllocator<U>&) const noexcept {
    return true;
  }
};

struct TranslationEntry {
  std::string_view replacement;  // clipped; the table keeps its own copy of the text
  char luHotKey = ' ';           // the source's hot-key letter (typed entries)
  char repHotKey = ' ';          // the translation's hot-key letter
  bool spare = false;            // room for one hot-key marker (entries read from a file)
};

// An open-addressing hash table: the entries lie side by side in one vector,
// the slots hold an entry's number and part of its hash, so a look-up
// touches one slot and, only when the hashes agree, one entry. The texts of
// the entries (source and replacement one after the other) lie in large
// blocks of the table's own rather than in a heap string each. An entry from
// find() and its text hold until the next put, erase or clear.
class TranslationTable {
 public:
  TranslationTable() = default;
  ~TranslationTable();
  TranslationTable(const TranslationTable&) = delete;
  TranslationTable& operator=(const TranslationTable&) = delete;

  std::optional<TranslationEntry> find(std::string_view source, std::uint8_t type) const;
  // Adds or replaces the entry of (source, type) with a copy of the entry's text.
  void put(std::string_view source, std::uint8_t type, const TranslationEntry& entry);
  bool erase(std::string_view source, std::uint8_t type);
  void clear();
  std::size_t size() const { return nodes_.size(); }
  void reserve(std::size_t n);
  // The memory the table holds: its entries, slots and text blocks.
  std::size_t bytes() const;
  // Every (source, type, entry), in key order.
  std::vector<std::tuple<std::string, std::uint8_t, TranslationEntry>> sorted() const;

 private:
  struct Node {
    std::uint64_t hash;
    const char* text;  // the source, then the replacement
    std::uint32_t sourceSize;
    std::uint32_t replacementSize;
    std::uint8_t type;
    char luHotKey, repHotKey;
    bool spare;
    std::string_view source() const { return {text, sourceSize}; }
    std::string_view replacement() const { return {text + sourceSize, replacementSize}; }
  };
  struct Slot {
    std::uint32_t node = 0;  // the entry's index + 1; 0 for an empty slot
    std::uint32_t tag = 0;   // the hash's upper half
  };
  static std::uint64_t hashOf(std::string_view key, std::uint8_t type) noexcept;
  // The slot holding (key, type), or the empty slot where it would go.
  std::size_t slotOf(std::string_view key, std::uint8_t type, std::uint64_t hash) const;
  void grow(std::size_t entries);
  // Room for n bytes of text; the bytes stay where they are until clear().
  char* room(std::size_t n);
  // Copies the texts still in use into one new block when more than half of
  // the text bytes belong to replaced or erased entries.
  void compactIfWasteful();
  struct Block {
    char* bytes;
    std::size_t size;
  };
  std::vector<Node, LargeAllocator<Node>> nodes_;
  std::vector<Slot, LargeAllocator<Slot>> slots_;  // a power of two in size, at most half full
  std::vector<Block> blocks_;                      // freed by the table itself
  char* free_ = nullptr;                           // the unused end of the last block
  std::size_t freeSize_ = 0;
  std::size_t blockBytes_ = 0;  // the blocks' sizes
  std::size_t textBytes_ = 0;   // bytes handed out by room()
  std::size_t deadBytes_ = 0;   // of those, the texts of replaced or erased entries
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
