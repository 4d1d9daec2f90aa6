// Translation table and miss list of the engines.
#include "library/translation_table.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "library/zlutil.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <sys/mman.h>

#include <new>

namespace zl {

std::string_view clipField(std::string_view text) {
  // A field of 255 mostly holds a short text and its padding: the blanks go
  // 64 at a time first, then 16 at a time, where the last byte that is not
  // a blank is found from the comparison's mask without a byte loop.
  std::size_t n = text.size();
#if defined(__SSE2__)
  const char* p = text.data();
  const __m128i blanks = _mm_set1_epi8(' ');
  auto blank16 = [&](std::size_t at) {
    return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at)), blanks);
  };
  for (; n >= 64; n -= 64) {
    const __m128i all =
        _mm_and_si128(_mm_and_si128(blank16(n - 64), blank16(n - 48)), _mm_and_si128(blank16(n - 32), blank16(n - 16)));
    if (_mm_movemask_epi8(all) != 0xFFFF) break;
  }
  for (; n >= 16; n -= 16) {
    const auto others = static_cast<unsigned>(~_mm_movemask_epi8(blank16(n - 16))) & 0xFFFFu;
    if (others != 0) return text.substr(0, n - 16 + static_cast<std::size_t>(32 - __builtin_clz(others)));
  }
#endif
  return util::clip(text.substr(0, n));
}

namespace {
constexpr std::size_t kHugePage = std::size_t{2} << 20;
std::size_t roundedToHugePages(std::size_t bytes) { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }
}  // namespace

void* allocateLarge(std::size_t bytes) {
  if (bytes < kHugePage) return ::operator new(bytes);
  // Mapped with one spare unit, so that the memory can start on a 2 MB
  // boundary; the spare ends are given back at once.
  const std::size_t size = roundedToHugePages(bytes);
  void* mapped = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  auto* base = static_cast<char*>(mapped);
  auto* start = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(base) + kHugePage - 1) & ~(kHugePage - 1));
  if (start > base) ::munmap(base, static_cast<std::size_t>(start - base));
  const std::size_t after = static_cast<std::size_t>(base + size + kHugePage - (start + size));
  if (after) ::munmap(start + size, after);
#if defined(MADV_HUGEPAGE)
  ::madvise(start, size, MADV_HUGEPAGE);  // a hint: without huge pages the memory works all the same
#endif
  return start;
}

void freeLarge(void* p, std::size_t bytes) noexcept {
  if (!p) return;
  if (bytes < kHugePage)
    ::operator delete(p);
  else
    ::munmap(p, roundedToHugePages(bytes));
}

std::string_view sourceKey(std::string_view text) { return clipField(util::cut(text, kSourceWidth)); }

std::uint64_t TranslationTable::hashOf(std::string_view key, std::uint8_t type) noexcept {
  // Eight bytes at a time: a LOAD hashes every source it reads.
  std::uint64_t h = (key.size() + 1) * 0x9E3779B97F4A7C15ull ^ type;
  std::size_t i = 0;
  for (std::uint64_t w; i + 8 <= key.size(); i += 8) {
    std::memcpy(&w, key.data() + i, 8);
    h = (h ^ w) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 29;
  }
  if (i < key.size()) {
    std::uint64_t w = 0;
    std::memcpy(&w, key.data() + i, key.size() - i);
    h = (h ^ w) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 29;
  }
  // Mix, so that the low bits (the slot) and the high ones (the tag) both vary.
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  return h;
}

std::size_t TranslationTable::slotOf(std::string_view key, std::uint8_t type, std::uint64_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  const auto tag = static_cast<std::uint32_t>(hash >> 32);
  for (std::size_t i = static_cast<std::size_t>(hash) & mask;; i = (i + 1) & mask) {
    const Slot& s = slots_[i];
    if (s.node == 0) return i;
    if (s.tag == tag) {
      const Node& n = nodes_[s.node - 1];
      if (n.hash == hash && n.type == type && n.source() == key) return i;
    }
  }
}

void TranslationTable::grow(std::size_t entries) {
  if (entries * 2 <= slots_.size()) return;  // room enough: every put asks
  std::size_t want = 16;
  while (want < entries * 2) want *= 2;
  if (want <= slots_.size()) return;
  slots_.assign(want, Slot{});
  const std::size_t mask = want - 1;
  for (std::size_t n = 0; n < nodes_.size(); ++n) {
    std::size_t i = static_cast<std::size_t>(nodes_[n].hash) & mask;
    while (slots_[i].node != 0) i = (i + 1) & mask;
    slots_[i] = Slot{static_cast<std::uint32_t>(n + 1), static_cast<std::uint32_t>(nodes_[n].hash >> 32)};
  }
}

namespace {
// Text blocks grow with the table, from 16 KB up to one huge page each; the
// unused end of a block is never written, so it costs address space only
// (or, in a huge page, part of the last one).
constexpr std::size_t kFirstBlock = 16 * 1024, kLargestBlock = kHugePage;
}  // namespace

TranslationTable::~TranslationTable() { clear(); }

char* TranslationTable::room(std::size_t n) {
  if (n > freeSize_) {
    const std::size_t size = std::max(n, std::clamp(textBytes_, kFirstBlock, kLargestBlock));
    blocks_.reserve(blocks_.size() + 1);
    blocks_.push_back(Block{static_cast<char*>(allocateLarge(size)), size});
    blockBytes_ += size;
    free_ = blocks_.back().bytes;
    freeSize_ = size;
  }
  char* at = free_;
  free_ += n;
  freeSize_ -= n;
  textBytes_ += n;
  return at;
}

void TranslationTable::compactIfWasteful() {
  if (deadBytes_ < kFirstBlock || deadBytes_ * 2 < textBytes_) return;
  const std::size_t live = textBytes_ - deadBytes_;
  const Block block{static_cast<char*>(allocateLarge(std::max<std::size_t>(live, 1))), std::max<std::size_t>(live, 1)};
  char* at = block.bytes;
  for (Node& n : nodes_) {
    const std::size_t size = std::size_t{n.sourceSize} + n.replacementSize;
    std::memcpy(at, n.text, size);
    n.text = at;
    at += size;
  }
  for (const Block& b : blocks_) freeLarge(b.bytes, b.size);
  blocks_.assign(1, block);
  blockBytes_ = block.size;
  free_ = nullptr;
  freeSize_ = 0;
  textBytes_ = live;
  deadBytes_ = 0;
}

void TranslationTable::reserve(std::size_t n) {
  nodes_.reserve(n);
  grow(n);
}

void TranslationTable::clear() {
  nodes_.clear();
  slots_.clear();
  for (const Block& b : blocks_) freeLarge(b.bytes, b.size);
  blocks_.clear();
  free_ = nullptr;
  freeSize_ = blockBytes_ = textBytes_ = deadBytes_ = 0;
}

std::size_t TranslationTable::bytes() const {
  return nodes_.capacity() * sizeof(Node) + slots_.capacity() * sizeof(Slot) + blockBytes_ +
         blocks_.capacity() * sizeof(blocks_[0]);
}

std::optional<TranslationEntry> TranslationTable::find(std::string_view source, std::uint8_t type) const {
  if (slots_.empty()) return std::nullopt;
  const std::string_view key = sourceKey(source);
  const std::uint64_t h = hashOf(key, type);
  const Slot& s = slots_[slotOf(key, type, h)];
  if (s.node == 0) return std::nullopt;
  const Node& n = nodes_[s.node - 1];
  return TranslationEntry{n.replacement(), n.luHotKey, n.repHotKey, n.spare};
}

void TranslationTable::put(std::string_view source, std::uint8_t type, const TranslationEntry& entry) {
  const std::string_view key = sourceKey(source);
  if (key.size() > UINT32_MAX || entry.replacement.size() > UINT32_MAX) throw std::length_error("translation too long");
  const std::uint64_t h = hashOf(key, type);
  grow(nodes_.size() + 1);
  Slot& s = slots_[slotOf(key, type, h)];
  // The texts are copied before anything else changes: they may be the
  // table's own.
  char* text = room(key.size() + entry.replacement.size());
  std::memcpy(text, key.data(), key.size());
  if (!entry.replacement.empty()) std::memcpy(text + key.size(), entry.replacement.data(), entry.replacement.size());
  Node fresh{h,
             text,
             static_cast<std::uint32_t>(key.size()),
             static_cast<std::uint32_t>(entry.replacement.size()),
             type,
             entry.luHotKey,
             entry.repHotKey,
             entry.spare};
  if (s.node != 0) {
    Node& old = nodes_[s.node - 1];
    deadBytes_ += std::size_t{old.sourceSize} + old.replacementSize;
    old = fresh;
    compactIfWasteful();
    return;
  }
  nodes_.push_back(fresh);
  s = Slot{static_cast<std::uint32_t>(nodes_.size()), static_cast<std::uint32_t>(h >> 32)};
}

bool TranslationTable::erase(std::string_view source, std::uint8_t type) {
  if (slots_.empty()) return false;
  const std::string_view key = sourceKey(source);
  const std::uint64_t h = hashOf(key, type);
  const std::size_t mask = slots_.size() - 1;
  std::size_t hole = slotOf(key, type, h);
  if (slots_[hole].node == 0) return false;
  const std::size_t gone = slots_[hole].node - 1;
  // Close the gap: a later slot of the same run moves into the hole unless
  // its own home lies (cyclically) after the hole.
  for (std::size_t j = (hole + 1) & mask; slots_[j].node != 0; j = (j + 1) & mask) {
    const std::size_t home = static_cast<std::size_t>(nodes_[slots_[j].node - 1].hash) & mask;
    if (((j - home) & mask) >= ((j - hole) & mask)) {
      slots_[hole] = slots_[j];
      hole = j;
    }
  }
  slots_[hole] = Slot{};
  deadBytes_ += std::size_t{nodes_[gone].sourceSize} + nodes_[gone].replacementSize;
  // The last entry fills the erased one's place.
  const std::size_t last = nodes_.size() - 1;
  if (gone != last) {
    std::size_t i = static_cast<std::size_t>(nodes_[last].hash) & mask;
    while (slots_[i].node != last + 1) i = (i + 1) & mask;
    slots_[i].node = static_cast<std::uint32_t>(gone + 1);
    nodes_[gone] = nodes_[last];
  }
  nodes_.pop_back();
  compactIfWasteful();
  return true;
}

std::vector<std::tuple<std::string, std::uint8_t, TranslationEntry>> TranslationTable::sorted() const {
  std::vector<std::tuple<std::string, std::uint8_t, TranslationEntry>> out;
  out.reserve(nodes_.size());
  for (const Node& n : nodes_)
    out.emplace_back(std::string(n.source()), n.type,
                     TranslationEntry{n.replacement(), n.luHotKey, n.repHotKey, n.spare});
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
  });
  return out;
}

bool MissList::add(std::string_view source, std::uint8_t type, char hotKey) {
  std::string_view key = sourceKey(source);
  auto it = map_.find(std::pair<std::string_view, std::uint8_t>{key, type});
  if (it != map_.end()) return false;
  map_.emplace(std::pair{std::string(key), type}, hotKey);
  return true;
}

bool MissList::contains(std::string_view source, std::uint8_t type) const {
  return map_.find(std::pair<std::string_view, std::uint8_t>{sourceKey(source), type}) != map_.end();
}

std::vector<Miss> MissList::rows() const {
  std::vector<Miss> out;
  out.reserve(map_.size());
  for (const auto& [k, h] : map_) out.push_back({k.first, k.second, h});
  return out;
}

}  // namespace zl
