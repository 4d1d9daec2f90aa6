// A rollback journal made by hand, as SQLite lays one out (its documented
// file format): the journal a writer stopped in the middle of a write would
// leave beside a database, holding the pages of `pagesOf` as the pages to
// put back. Played back into another database of the same page size, it
// turns that database into `pagesOf`: what another user who plants it
// beside someone's file wants, and what a crash's journal of an older
// version of a file does when it meets the newer one.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace zltest {

namespace journal_detail {

inline void put32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

}  // namespace journal_detail

// The journal's bytes; empty when `pagesOf` is no database of whole pages.
inline std::string rollbackJournalOf(const std::string& pagesOf) {
  using journal_detail::put32;
  std::ifstream in(pagesOf, std::ios::binary);
  const std::string db((std::istreambuf_iterator<char>(in)), {});
  if (db.size() < 100 || db.compare(0, 16, std::string("SQLite format 3\0", 16)) != 0) return {};
  std::uint32_t pageSize = (static_cast<unsigned char>(db[16]) << 8) | static_cast<unsigned char>(db[17]);
  if (pageSize == 1) pageSize = 65536;
  if (pageSize < 512 || db.size() % pageSize != 0) return {};
  const std::uint32_t pages = static_cast<std::uint32_t>(db.size() / pageSize);
  constexpr std::uint32_t kSector = 512, kNonce = 0x5A4C5A4C;
  std::string j("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
  put32(j, pages);     // records that follow
  put32(j, kNonce);    // the checksum's start
  put32(j, pages);     // the database's size before the write, in pages
  put32(j, kSector);   // the sector size
  put32(j, pageSize);  // the page size
  j.resize(kSector, '\0');
  for (std::uint32_t p = 1; p <= pages; ++p) {
    const std::string page = db.substr(static_cast<std::size_t>(p - 1) * pageSize, pageSize);
    put32(j, p);
    j += page;
    // Every 200th byte from the end of the page, added to the nonce.
    std::uint32_t sum = kNonce;
    for (int i = static_cast<int>(pageSize) - 200; i > 0; i -= 200) sum += static_cast<unsigned char>(page[i]);
    put32(j, sum);
  }
  return j;
}

}  // namespace zltest
