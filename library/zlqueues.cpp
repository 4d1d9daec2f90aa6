// Translation table and miss list of the engines.
#include "library/zlqueues.h"

#include <algorithm>
#include <cstring>

#include "library/zlutil.h"

namespace zl {

std::string_view sourceKey(std::string_view text) {
  // The text is cut first, so a key never exceeds kSourceWidth and two texts that agree in their
  // first 255 characters share one key.
  text = util::cut(text, kSourceWidth);
  // A fixed-width field is mostly padding: eight blanks at a time first.
  std::size_t n = text.size();
  // Example: a 22-byte field holding "ab" and 20 blanks drops bytes 14 to 21, then 6 to 13, and
  // stops at n = 6; clip then removes the last four blanks.
  for (std::uint64_t w; n >= 8; n -= 8) {
    std::memcpy(&w, text.data() + n - 8, 8);
    if (w != 0x2020202020202020ull) break;
  }
  return util::clip(text.substr(0, n));
}

TranslationTable::Lookup TranslationTable::lookup(std::string_view text, std::uint8_t type) noexcept {
  std::string_view key = sourceKey(text);
  // The hash is computed once from the key form. The type is multiplied and XORed into it so one
  // source under two types usually hashes apart, while Eq still checks the type and the text.
  return {key, type, std::hash<std::string_view>{}(key) ^ (std::size_t{type} * 0x9E3779B97F4A7C15ull)};
}

const TranslationEntry* TranslationTable::find(std::string_view source, std::uint8_t type) const {
  auto it = map_.find(lookup(source, type));
  return it == map_.end() ? nullptr : &it->second;
}

void TranslationTable::put(std::string_view source, std::uint8_t type, TranslationEntry entry) {
  // One lookup serves both cases: an existing entry is replaced in place, and only a new key
  // copies the clipped source into an owned string, reusing the computed hash.
  const Lookup key = lookup(source, type);
  auto it = map_.find(key);
  if (it != map_.end()) {
    it->second = std::move(entry);
    return;
  }
  map_.emplace(Key{std::string(key.source), type, key.hash}, std::move(entry));
}

bool TranslationTable::erase(std::string_view source, std::uint8_t type) {
  auto it = map_.find(lookup(source, type));
  if (it == map_.end()) return false;
  map_.erase(it);
  return true;
}

std::vector<std::tuple<std::string, std::uint8_t, TranslationEntry>> TranslationTable::sorted() const {
  std::vector<std::tuple<std::string, std::uint8_t, TranslationEntry>> out;
  out.reserve(map_.size());
  for (const auto& [k, e] : map_) out.emplace_back(k.source, k.type, e);
  // The map's order is unspecified, so the rows are sorted by source, then by type.
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
  });
  return out;
}

bool MissList::add(std::string_view source, std::uint8_t type, char hotKey) {
  // The first add wins: a repeat keeps the first hot key and returns false. "abc" and "abc   "
  // count as one miss.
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
