// Code pages and case tables.
//
// Every text of the runtime is a byte string in the process ANSI code page
// (Windows-1252 unless configured). This module knows which page is active,
// converts texts to and from UTF-8 at the edges (display, terminal, file
// names) and between the ANSI and the OEM page, and holds the 256-entry case
// and classification tables behind UPPER, LOWER and the character tests.
//
// The tables are built from ICU for the active code page. The runtime
// environment setting CLACASE ("UPPERSET,lowerset") replaces the case pairs of
// the characters 128..255; "WINDOWS" or a reset gives back the page's own
// tables. Reading the tables is cheap and safe from any thread: the active
// set is an immutable object reached through an atomic pointer, and a set
// once published is never freed, so a reference taken by a reader stays valid.
//
// The ANSI page starts as 1252, or as the number in the environment variable
// ZL_CODEPAGE ("1251", "cp1251" and "windows-1251" all work) when that names a
// page ICU can convert.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace rt {

// ---- Active code pages ----------------------------------------------------

int ansiCodePage();
// Makes `cp` the ANSI page and rebuilds the case tables (CLACASE, when set,
// still applies on top). Throws std::invalid_argument for a page that cannot
// be converted (see isSupportedCodePage); the active page is then unchanged.
void setAnsiCodePage(int cp);

// The OEM page: the one set with setOemCodePage, else the usual partner of the
// ANSI page (1252 -> 850, 1250 -> 852, 1251 -> 866, 1253 -> 737, 1254 -> 857,
// 1255 -> 862, 1256 -> 720, 1257 -> 775; 874, 1258 and the double-byte pages
// are their own OEM page).
int oemCodePage();
// 0 goes back to the partner of the ANSI page. Throws std::invalid_argument
// for a page that cannot be converted.
void setOemCodePage(int cp);
int defaultOemCodePage(int ansiCp);

bool isSupportedCodePage(int cp);
// The number in a code-page name: "1251", "cp1251", "CP 1251", "windows-1251",
// "ibm-850" give 1251, 1251, 1251, 1251, 850; anything else 0.
int codePageFromName(std::string_view name);
// True for the single-byte pages (all but 932, 936, 949, 950 and the like).
bool isSingleByteCodePage(int cp);

// ---- Conversions ----------------------------------------------------------

// Bytes in `cp` (0 = the active ANSI page) to UTF-8. Bytes the page leaves
// undefined in the C1 range 80h..9Fh become the C1 control of the same value
// (as Windows does, so they survive a round trip); other undefined bytes and
// broken double-byte sequences become '?'.
std::string toUtf8(std::string_view bytes, int cp = 0);
// UTF-8 to bytes in `cp` (0 = the active ANSI page). Characters the page
// cannot hold, and malformed UTF-8, become '?'.
std::string fromUtf8(std::string_view utf8, int cp = 0);
// The Unicode code point of one byte of a single-byte page (0xFFFD when the
// page leaves it undefined or is not single-byte).
char32_t byteToUnicode(unsigned char b, int cp = 0);

// CharToOemA / OemToCharA: ANSI page to OEM page and back. Bytes below 80h
// are kept as they are; characters the target page lacks become '?'.
std::string ansiToOem(std::string_view ansi);
std::string oemToAnsi(std::string_view oem);

// ---- Case tables ----------------------------------------------------------

struct CaseTables {
  std::array<unsigned char, 256> upper{}, lower{};
  std::array<bool, 256> isAlpha{}, isAlnum{}, isUpper{}, isLower{};
  // Lead bytes of a double-byte page: the byte after one is never case-mapped.
  std::array<bool, 256> isLeadByte{};
};

// The active tables. The reference stays valid for the life of the process.
const CaseTables& caseTables();

// The code page's own tables, from ICU's simple (one character to one
// character) case mapping: a character whose other case is not in the page
// keeps its byte (under 1252 'ß' stays 'ß', 'µ' stays 'µ'; 'ÿ' FFh becomes
// 'Ÿ' 9Fh). Bytes below 80h follow ASCII. Double-byte pages get ASCII case
// only, with their lead bytes marked.
CaseTables buildCaseTables(int cp);

// Replaces the active tables until the next change of the ANSI page or of
// CLACASE (or a reset of the runtime environment), which rebuild them.
void setCaseTables(const CaseTables& tables);

// The tables for `cp` with a CLACASE value applied: the value is split at its
// first ',' into an upper-case and a lower-case run; the n-th bytes of the two
// runs form a pair (extra bytes of the longer run are ignored). Pairs apply to
// the characters 128..255 only, which lose the page's own case mapping: a
// byte of that range listed in no pair has no other case and is neither upper
// nor lower case (it stays alphabetic if the page calls it so). ASCII keeps
// its own case. An empty value or "WINDOWS" gives the page's tables.
CaseTables applyClacase(CaseTables base, std::string_view clacase);

inline unsigned char upperByte(unsigned char c) { return caseTables().upper[c]; }
inline unsigned char lowerByte(unsigned char c) { return caseTables().lower[c]; }
inline bool isAlphaByte(unsigned char c) { return caseTables().isAlpha[c]; }
inline bool isAlnumByte(unsigned char c) { return caseTables().isAlnum[c]; }
inline bool isUpperByte(unsigned char c) { return caseTables().isUpper[c]; }
inline bool isLowerByte(unsigned char c) { return caseTables().isLower[c]; }

// Compares two texts as NOCASE keys compare: both through the active upper
// table, as if the shorter were padded with blanks (so trailing blanks do not
// count), byte order. Returns <0, 0 or >0.
int compareNoCase(std::string_view a, std::string_view b);
bool equalNoCase(std::string_view a, std::string_view b);

}  // namespace rt
