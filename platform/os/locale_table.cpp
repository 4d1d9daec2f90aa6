// The shipped part of the locale data: what Windows says and ICU does not.
// Abbreviations are listed for the LCIDs Windows defines them for; the locale
// module derives one for any other LCID.
#include "platform/os/locale_table.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/core/codepage.h"

namespace rt::nlstable {
namespace {

// One row of the LCID table below, whose rows must stay in ascending LCID order: abbrevLangName
// finds a row by binary search, so a row out of place would go unfound rather than be rejected.
struct Abbrev {
  LCID lcid;
  // Points at a string literal, so the string_view that abbrevLangName returns stays valid for the
  // whole run of the program.
  const char* abbrev;
};

// Sorted by LCID.
constexpr Abbrev kAbbrev[] = {
    {0x007F, "IVL"}, {0x0401, "ARA"}, {0x0402, "BGR"}, {0x0403, "CAT"}, {0x0404, "CHT"}, {0x0405, "CSY"},
    {0x0406, "DAN"}, {0x0407, "DEU"}, {0x0408, "ELL"}, {0x0409, "ENU"}, {0x040A, "ESP"}, {0x040B, "FIN"},
    {0x040C, "FRA"}, {0x040D, "HEB"}, {0x040E, "HUN"}, {0x040F, "ISL"}, {0x0410, "ITA"}, {0x0411, "JPN"},
    {0x0412, "KOR"}, {0x0413, "NLD"}, {0x0414, "NOR"}, {0x0415, "PLK"}, {0x0416, "PTB"}, {0x0417, "RMC"},
    {0x0418, "ROM"}, {0x0419, "RUS"}, {0x041A, "HRV"}, {0x041B, "SKY"}, {0x041C, "SQI"}, {0x041D, "SVE"},
    {0x041E, "THA"}, {0x041F, "TRK"}, {0x0420, "URD"}, {0x0421, "IND"}, {0x0422, "UKR"}, {0x0423, "BEL"},
    {0x0424, "SLV"}, {0x0425, "ETI"}, {0x0426, "LVI"}, {0x0427, "LTH"}, {0x0428, "TAJ"}, {0x0429, "FAR"},
    {0x042A, "VIT"}, {0x042B, "HYE"}, {0x042C, "AZE"}, {0x042D, "EUQ"}, {0x042E, "HSB"}, {0x042F, "MKI"},
    {0x0432, "TSN"}, {0x0434, "XHO"}, {0x0435, "ZUL"}, {0x0436, "AFK"}, {0x0437, "KAT"}, {0x0438, "FOS"},
    {0x0439, "HIN"}, {0x043A, "MLT"}, {0x043B, "SME"}, {0x043E, "MSL"}, {0x043F, "KKZ"}, {0x0440, "KYR"},
    {0x0441, "SWK"}, {0x0442, "TUK"}, {0x0443, "UZB"}, {0x0444, "TTT"}, {0x0445, "BNG"}, {0x0446, "PAN"},
    {0x0447, "GUJ"}, {0x0448, "ORI"}, {0x0449, "TAM"}, {0x044A, "TEL"}, {0x044B, "KDI"}, {0x044C, "MYM"},
    {0x044D, "ASM"}, {0x044E, "MAR"}, {0x044F, "SAN"}, {0x0450, "MNN"}, {0x0451, "BOB"}, {0x0452, "CYM"},
    {0x0453, "KHM"}, {0x0454, "LAO"}, {0x0456, "GLC"}, {0x0457, "KNK"}, {0x045A, "SYR"}, {0x045B, "SIN"},
    {0x045D, "IUS"}, {0x045E, "AMH"}, {0x0461, "NEP"}, {0x0462, "FYN"}, {0x0463, "PAS"}, {0x0464, "FPO"},
    {0x0465, "DIV"}, {0x0468, "HAU"}, {0x046A, "YOR"}, {0x046B, "QUB"}, {0x046C, "NSO"}, {0x046D, "BAS"},
    {0x046E, "LBX"}, {0x046F, "KAL"}, {0x0470, "IBO"}, {0x0478, "III"}, {0x047A, "MPD"}, {0x047C, "MWK"},
    {0x047E, "BRE"}, {0x0480, "UIG"}, {0x0481, "MRI"}, {0x0482, "OCI"}, {0x0483, "COS"}, {0x0484, "GSW"},
    {0x0485, "SAH"}, {0x0486, "QUT"}, {0x0487, "KIN"}, {0x0488, "WOL"}, {0x048C, "PRS"}, {0x0491, "GLA"},
    {0x0492, "KUR"}, {0x0801, "ARI"}, {0x0804, "CHS"}, {0x0807, "DES"}, {0x0809, "ENG"}, {0x080A, "ESM"},
    {0x080C, "FRB"}, {0x0810, "ITS"}, {0x0813, "NLB"}, {0x0814, "NON"}, {0x0816, "PTG"}, {0x081A, "SRL"},
    {0x081D, "SVF"}, {0x082C, "AZC"}, {0x082E, "DSB"}, {0x083B, "SMF"}, {0x083C, "IRE"}, {0x083E, "MSB"},
    {0x0843, "UZC"}, {0x0845, "BNB"}, {0x0850, "MNG"}, {0x085D, "IUK"}, {0x085F, "TZM"}, {0x086B, "QUE"},
    {0x0C01, "ARE"}, {0x0C04, "ZHH"}, {0x0C07, "DEA"}, {0x0C09, "ENA"}, {0x0C0A, "ESN"}, {0x0C0C, "FRC"},
    {0x0C1A, "SRN"}, {0x0C3B, "SMG"}, {0x0C6B, "QUP"}, {0x1001, "ARL"}, {0x1004, "ZHI"}, {0x1007, "DEL"},
    {0x1009, "ENC"}, {0x100A, "ESG"}, {0x100C, "FRS"}, {0x101A, "HRB"}, {0x103B, "SMJ"}, {0x1401, "ARG"},
    {0x1404, "ZHM"}, {0x1407, "DEC"}, {0x1409, "ENZ"}, {0x140A, "ESC"}, {0x140C, "FRL"}, {0x141A, "BSB"},
    {0x143B, "SMK"}, {0x1801, "ARM"}, {0x1809, "ENI"}, {0x180A, "ESA"}, {0x180C, "FRM"}, {0x181A, "SRS"},
    {0x183B, "SMA"}, {0x1C01, "ART"}, {0x1C09, "ENS"}, {0x1C0A, "ESD"}, {0x1C1A, "SRH"}, {0x1C3B, "SMB"},
    {0x2001, "ARO"}, {0x2009, "ENJ"}, {0x200A, "ESV"}, {0x201A, "BSC"}, {0x203B, "SMS"}, {0x2401, "ARY"},
    {0x2409, "ENB"}, {0x240A, "ESO"}, {0x241A, "SRM"}, {0x243B, "SMN"}, {0x2801, "ARS"}, {0x2809, "ENL"},
    {0x280A, "ESR"}, {0x281A, "SRO"}, {0x2C01, "ARJ"}, {0x2C09, "ENT"}, {0x2C0A, "ESS"}, {0x2C1A, "SRP"},
    {0x3001, "ARB"}, {0x3009, "ENW"}, {0x300A, "ESF"}, {0x301A, "SRQ"}, {0x3401, "ARK"}, {0x3409, "ENP"},
    {0x340A, "ESL"}, {0x3801, "ARU"}, {0x380A, "ESY"}, {0x3C01, "ARH"}, {0x3C0A, "ESZ"}, {0x4001, "ARQ"},
    {0x4009, "ENN"}, {0x400A, "ESB"}, {0x4409, "ENM"}, {0x440A, "ESE"}, {0x4809, "ENE"}, {0x480A, "ESH"},
    {0x4C0A, "ESI"}, {0x500A, "ESU"}, {0x540A, "EST"},
};

// One row of the region table below, matched on the exact, case-sensitive text of the region.
struct Phone {
  // An uppercase two-letter code or the three-digit "029"; a lowercase "us" matches no row.
  const char* region;
  // The dialing code with no prefix, e.g. 33 for "FR"; many regions share a code, as every row
  // with 1 shows.
  int code;
};

// Sorted by region.
constexpr Phone kPhone[] = {
    {"AD", 376},
    {"AE", 971},
    {"AF", 93},
    {"AG", 1},
    {"AI", 1},
    {"AL", 355},
    {"AM", 374},
    {"AO", 244},
    {"AR", 54},
    {"AS", 1},
    {"AT", 43},
    {"AU", 61},
    {"AW", 297},
    {"AX", 358},
    {"AZ", 994},
    {"BA", 387},
    {"BB", 1},
    {"BD", 880},
    {"BE", 32},
    {"BF", 226},
    {"BG", 359},
    {"BH", 973},
    {"BI", 257},
    {"BJ", 229},
    {"BM", 1},
    {"BN", 673},
    {"BO", 591},
    {"BQ", 599},
    {"BR", 55},
    {"BS", 1},
    {"BT", 975},
    {"BW", 267},
    {"BY", 375},
    {"BZ", 501},
    {"CA", 2},
    {"CD", 243},
    {"CF", 236},
    {"CG", 242},
    {"CH", 41},
    {"CI", 225},
    {"CK", 682},
    {"CL", 56},
    {"CM", 237},
    {"CN", 86},
    {"CO", 57},
    {"CR", 506},
    {"CS", 381},
    {"CU", 53},
    {"CV", 238},
    {"CW", 599},
    {"CY", 357},
    {"CZ", 420},
    {"DE", 49},
    {"DJ", 253},
    {"DK", 45},
    {"DM", 1},
    {"DO", 1},
    {"DZ", 213},
    {"EC", 593},
    {"EE", 372},
    {"EG", 20},
    {"EH", 212},
    {"ER", 291},
    {"ES", 34},
    {"ET", 251},
    {"FI", 358},
    {"FJ", 679},
    {"FK", 500},
    {"FM", 691},
    {"FO", 298},
    {"FR", 33},
    {"GA", 241},
    {"GB", 44},
    {"GD", 1},
    {"GE", 995},
    {"GF", 594},
    {"GG", 44},
    {"GH", 233},
    {"GI", 350},
    {"GL", 299},
    {"GM", 220},
    {"GN", 224},
    {"GP", 590},
    {"GQ", 240},
    {"GR", 30},
    {"GT", 502},
    {"GU", 1},
    {"GW", 245},
    {"GY", 592},
    {"HK", 852},
    {"HN", 504},
    {"HR", 385},
    {"HT", 509},
    {"HU", 36},
    {"ID", 62},
    {"IE", 353},
    {"IL", 972},
    {"IM", 44},
    {"IN", 91},
    {"IQ", 964},
    {"IR", 98},
    {"IS", 354},
    {"IT", 39},
    {"JE", 44},
    {"JM", 1},
    {"JO", 962},
    {"JP", 81},
    {"KE", 254},
    {"KG", 996},
    {"KH", 855},
    {"KI", 686},
    {"KM", 269},
    {"KN", 1},
    {"KP", 850},
    {"KR", 82},
    {"KW", 965},
    {"KY", 1},
    {"KZ", 7},
    {"LA", 856},
    {"LB", 961},
    {"LC", 1},
    {"LI", 423},
    {"LK", 94},
    {"LR", 231},
    {"LS", 266},
    {"LT", 370},
    {"LU", 352},
    {"LV", 371},
    {"LY", 218},
    {"MA", 212},
    {"MC", 377},
    {"MD", 373},
    {"ME", 382},
    {"MG", 261},
    {"MH", 692},
    {"MK", 389},
    {"ML", 223},
    {"MM", 95},
    {"MN", 976},
    {"MO", 853},
    {"MQ", 596},
    {"MR", 222},
    {"MS", 1},
    {"MT", 356},
    {"MU", 230},
    {"MV", 960},
    {"MW", 265},
    {"MX", 52},
    {"MY", 60},
    {"MZ", 258},
    {"NA", 264},
    {"NC", 687},
    {"NE", 227},
    {"NG", 234},
    {"NI", 505},
    {"NL", 31},
    {"NO", 47},
    {"NP", 977},
    {"NR", 674},
    {"NZ", 64},
    {"OM", 968},
    {"PA", 507},
    {"PE", 51},
    {"PF", 689},
    {"PG", 675},
    {"PH", 63},
    {"PK", 92},
    {"PL", 48},
    {"PM", 508},
    {"PR", 1},
    {"PS", 970},
    {"PT", 351},
    {"PW", 680},
    {"PY", 595},
    {"QA", 974},
    {"RE", 262},
    {"RO", 40},
    {"RS", 381},
    {"RU", 7},
    {"RW", 250},
    {"SA", 966},
    {"SB", 677},
    {"SC", 248},
    {"SD", 249},
    {"SE", 46},
    {"SG", 65},
    {"SI", 386},
    {"SK", 421},
    {"SL", 232},
    {"SM", 378},
    {"SN", 221},
    {"SO", 252},
    {"SR", 597},
    {"SS", 211},
    {"ST", 239},
    {"SV", 503},
    {"SX", 1},
    {"SY", 963},
    {"SZ", 268},
    {"TC", 1},
    {"TD", 235},
    {"TG", 228},
    {"TH", 66},
    {"TJ", 992},
    {"TL", 670},
    {"TM", 993},
    {"TN", 216},
    {"TO", 676},
    {"TR", 90},
    {"TT", 1},
    {"TV", 688},
    {"TW", 886},
    {"TZ", 255},
    {"UA", 380},
    {"UG", 256},
    {"US", 1},
    {"UY", 598},
    {"UZ", 998},
    {"VA", 39},
    {"VC", 1},
    {"VE", 58},
    {"VG", 1},
    {"VI", 1},
    {"VN", 84},
    {"VU", 678},
    {"WF", 681},
    {"WS", 685},
    {"YE", 967},
    {"YT", 262},
    {"ZA", 27},
    {"ZM", 260},
    {"ZW", 263},
    // Regions that are areas rather than countries: the Caribbean dials +1.
    {"029", 1},
};

// True when v has the same content as any listed view; a linear scan, which suits the short lists
// ansiCodePage passes.
bool inList(std::string_view v, std::initializer_list<std::string_view> list) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

}  // namespace

// For 0x0409, lower_bound lands on the row {0x0409, "ENU"} and returns its text; for 0x0430, which
// falls between 0x042F and 0x0432, it lands on 0x0432, the equality test fails and the result is
// empty.
std::string_view abbrevLangName(LCID lcid) {
  // The comparator sets a row against a bare LCID, so no Abbrev is built for the key; the result
  // is the first row whose LCID is not below the one asked for.
  auto it = std::lower_bound(std::begin(kAbbrev), std::end(kAbbrev), lcid,
                             [](const Abbrev& a, LCID l) { return a.lcid < l; });
  // lower_bound only gives a position: the end test covers an LCID above the last row, the
  // equality test one that falls in a gap.
  if (it != std::end(kAbbrev) && it->lcid == lcid) return it->abbrev;
  // A default view, so callers test empty() rather than compare texts.
  return {};
}

// A linear scan, so this lookup does not depend on the table's order; an empty region, or one
// written in another case, matches nothing.
int phoneCode(std::string_view region) {
  // Comparing with the row's C string is by length and bytes, so "USA" does not match "US".
  for (const Phone& p : kPhone)
    if (region == p.region) return p.code;
  // No row holds 0, so callers can tell "unknown" from a real code.
  return 0;
}

// The order of the tests decides the answer: language exceptions first, then "zh", then the script
// alone, so "hr" with "Latn" gets 1250 before the Latin test could give 1252. An empty script
// matches none of the script tests, so a language not named here returns 0.
unsigned ansiCodePage(std::string_view lang, std::string_view script, std::string_view region) {
  // Languages whose Windows code page is not the one of their script.
  if (inList(lang, {"cs", "hr", "hu", "pl", "ro", "sk", "sl", "sq", "tk"})) return 1250;
  // Only the Latin forms of "bs" and "sr": with "Cyrl" they fall through to the Cyrillic test and
  // get 1251.
  if ((lang == "bs" || lang == "sr") && script == "Latn") return 1250;
  if (inList(lang, {"et", "lv", "lt"})) return 1257;
  // With one element, inList is an equality test on "tr"; "az" and "uz" count only in Latin
  // script, so "az" with "Cyrl" reaches the Cyrillic test.
  if (inList(lang, {"tr"}) || ((lang == "az" || lang == "uz") && script == "Latn")) return 1254;
  if (lang == "vi") return 1258;
  // Placed before the Latin test so that "mt" with "Latn" does not get 1252.
  if (lang == "mt") return 0;  // its letters are in no ANSI code page
  // Tested before the script tests, so Chinese with no script still gets a page from its region:
  // ("zh", "", "TW") gives 950 and ("zh", "", "CN") 936; the region wins over "Hans" too, so
  // ("zh", "Hans", "HK") gives 950.
  if (lang == "zh") return (script == "Hant" || region == "TW" || region == "HK" || region == "MO") ? 950 : 936;
  if (script == "Latn") return 1252;
  if (script == "Cyrl") return 1251;
  if (script == "Grek") return 1253;
  // A Hebrew-script "yi" passes this and every later test, so it returns 0.
  if (script == "Hebr" && lang != "yi") return 1255;
  if (script == "Arab") return 1256;
  if (script == "Thai") return 874;
  // Reached only with that script given: "ja" with an empty script returns 0.
  if (script == "Jpan") return 932;
  if (script == "Kore") return 949;
  // Serves languages other than "zh" written in Han script, since "zh" has returned already.
  if (script == "Hans") return 936;
  if (script == "Hant") return 950;
  return 0;
}

// The usual partner of the ANSI page (rt::defaultOemCodePage), except where a
// Western locale has an OEM page of its own.
unsigned oemCodePage(unsigned ansi, std::string_view lang, std::string_view region) {
  // A Unicode-only locale reports 1, whatever its language and region.
  if (ansi == 0) return 1;
  // Only 1252 has per-locale exceptions; every other page goes straight to defaultOemCodePage.
  if (ansi == 1252) {
    // English with no region counts as US: ("en", "") gives 437, while ("en", "GB") falls through
    // to the default.
    if (lang == "en" && (region == "US" || region.empty())) return 437;
    if (lang == "fr" && region == "CA") return 863;
    if (lang == "pt" && region == "PT") return 860;
    // Any region of "is", including none.
    if (lang == "is") return 861;
  }
  // The page is passed as int; the page numbers here fit in an int, so the casts keep them
  // unchanged.
  return static_cast<unsigned>(defaultOemCodePage(static_cast<int>(ansi)));
}

}  // namespace rt::nlstable
