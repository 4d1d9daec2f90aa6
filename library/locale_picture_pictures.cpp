// The locale and picture engine, picture half: translating @D, @T and @N
// pictures with the locale data the locale half (locale_picture_locale.cpp)
// filled in, and the hexadecimal LCID conversions both halves use.
#include "library/locale_picture_engine.h"

#include <algorithm>

#include "platform/core/date.h"
#include "platform/core/picture.h"
#include "platform/os/locale.h"
#include "platform/ui/dialogs.h"

namespace zl {
namespace {

// Digit values for HexToLong and LongToHex: a character's index here is its value, so only
// upper-case digits are found, and HexToLong upper-cases each character first.
constexpr std::string_view kHex = "0123456789ABCDEF";

// FormatLocaleDate: a standard date written by GetDateFormatA. LCID 0 (no
// language) is the user's default locale, as it is for Windows.
std::string FormatLocaleDate(std::uint32_t lcid, long date, std::string_view format) {
  // Only year, month and day are filled in, taken from the standard date.
  rt::Ymd ymd = rt::toYmd(date);
  rt::SYSTEMTIME st;
  st.wYear = static_cast<std::uint16_t>(ymd.y);
  st.wMonth = static_cast<std::uint16_t>(ymd.m);
  st.wDay = static_cast<std::uint16_t>(ymd.d);
  std::string fmt(rt::clip(format));
  // An empty or all-blank format is passed as a null pointer, so GetDateFormatA uses the locale's
  // default date form.
  return rt::GetDateFormatA(lcid ? lcid : rt::LOCALE_USER_DEFAULT, 0, st, fmt.empty() ? nullptr : fmt.c_str());
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The suffix a date or time picture gets for the locale's separator: ','
// becomes the grave accent and a blank '_'; '.' and '-' stay; the default
// separator ('/' for dates, ':' for times) and anything else give none.
std::string separatorSuffix(char sep) {
  switch (sep) {
    case ',': return "`";
    case ' ': return "_";
    case '.': return ".";
    case '-': return "-";
    default: return std::string();
  }
}

// A no-break space (A0h in the ANSI code pages that have one) separates
// thousands as a blank does.
bool isBlankSeparator(char c) { return c == ' ' || static_cast<unsigned char>(c) == 0xA0; }

// True when the text, trailing blanks dropped, ends in 'B' or 'b', the blank-when-zero mark of a
// picture.
bool endsWithB(std::string_view s) {
  std::string c = rt::clip(s);
  return !c.empty() && upperAscii(c.back()) == 'B';
}

// When none of these is set, a number picture gets NoSign. A number picture read with caller-given
// flags and no leading sign clears all three.
constexpr std::uint32_t kSignBits = picflag::Parentheses | picflag::LeadingMinus | picflag::TrailingMinus;

}  // namespace

// ---- module procedures (public) -------------------------------------------

std::uint32_t HexToLong(std::string_view hex) {
  // Digits are read from the right, each place worth 16 times the one before. A character that is
  // not a hex digit adds nothing but still takes a place: "4G9" gives 9 + 0*16 + 4*256 = 1033.
  // After eight places power wraps to 0, so only the eight rightmost places count.
  std::string text = rt::clip(hex);
  std::uint32_t value = 0, power = 1;
  for (auto it = text.rbegin(); it != text.rend(); ++it) {
    std::size_t digit = kHex.find(upperAscii(*it));
    if (digit != std::string_view::npos) value += static_cast<std::uint32_t>(digit) * power;
    power *= 16;
  }
  return value;
}

std::string LongToHex(std::uint32_t value, short width, bool isLcid) {
  // An LCID starts at four digits; any other value starts at width, held to 1..8. Digits are then
  // added while the value has set bits above them: 0x409 as an LCID gives "0409", and 0x12345 at
  // width 2 gives "12345".
  int digits = isLcid ? 4 : std::max<int>(1, std::min<int>(width, 8));
  while (digits < 8 && (value >> (4 * digits)) != 0) ++digits;
  std::string out;
  for (int place = digits - 1; place >= 0; --place) out += kHex[(value >> (4 * place)) & 0xF];
  return rt::clip(out);
}

// ---- picture half -----------------------------------------------------------

std::string ZLPICCT::TRANSLATEPICTURE(std::string_view picture, std::optional<std::uint32_t> flagsGiven) {
  std::string pic = rt::clip(picture);
  // Before the locale is loaded, the picture comes back as given, with an '@' put in front when it
  // had none, and the error code says why.
  if (!INITIALIZED) {
    LASTERRORCODE = nlserr::NotInitialized;
    return (!pic.empty() && pic[0] == '@') ? pic : "@" + pic;
  }
  LASTERRORCODE = 0;
  // Absent flags mean the entry flags. A trailing 'B' sets blank-when-zero before the routines
  // run. They take flags by reference and may change it, and the final 'B' below follows what they
  // leave.
  std::uint32_t flags = flagsGiven ? *flagsGiven : IG.ENTRYFLAGS;
  if (!pic.empty() && pic[0] == '@') pic.erase(0, 1);
  if (endsWithB(pic)) flags |= picflag::BlankWhenZero;
  std::string result;
  // The letter after '@' picks the routine, in either case; any other picture, or an empty one,
  // passes through. For example, "@d6b" reaches dateRoutine as "d6b".
  switch (pic.empty() ? '\0' : upperAscii(pic[0])) {
    case 'N': result = numberRoutine(pic, flags, flagsGiven.has_value()); break;
    case 'D': result = dateRoutine(pic, flags); break;
    case 'T': result = timeRoutine(pic, flags); break;
    default: result = pic; break;
  }
  // A picture that a routine passes through unchanged has no '@', so one is put in front here.
  if (result.empty() || result[0] != '@') result.insert(0, "@");
  // The 'B' is added only when the result lacks one, so a routine that already wrote it does not
  // get a second.
  if ((flags & picflag::BlankWhenZero) && !endsWithB(result)) result = rt::clip(result) + "B";
  return result;
}

std::string ZLPICCT::dateRoutine(std::string_view pic, std::uint32_t& flags) {
  // The picture number is read whole: the original kept it in a byte, so
  // that @D257 came out as @D1. Numbers it does not know pass unchanged.
  long number = 0;
  std::string tail;
  // The scan starts after the letter. Digits build the number, which stops growing at 100000. A
  // 'B' anywhere sets blank-when-zero. A '<' or '>' starts a tail and ends the scan.
  for (std::size_t i = 1; i < pic.size(); ++i) {
    char c = pic[i];
    if (isDigit(c)) {
      if (number < 100000) number = number * 10 + (c - '0');
    } else if (upperAscii(c) == 'B') {
      flags |= picflag::BlankWhenZero;
    } else if (c == '<' || c == '>') {
      // The tail is the '<' or '>' and at most six characters after it.
      tail = std::string(pic.substr(i, 7));
      // For example, "D6B<5" gives number 6 and the tail "<5B", and the flag is then cleared.
      if ((flags & picflag::BlankWhenZero) && !endsWithB(tail)) tail += 'B';
      flags &= ~picflag::BlankWhenZero;  // the tail carries the blank mark
      break;
    }
  }
  std::string result;
  switch (number) {
    // These short forms get a two-digit year unless the caller asked for four, and 13 and 15 are
    // month and year only. For example, @D5 with no year flag sets TwoDigitYear, and
    // GETSHORTDATEPIC picks the number for the locale's date order.
    case 1:
    case 5:
    case 9:
    case 13:
    case 15:
      if (!(flags & picflag::FourDigitYear)) flags |= picflag::TwoDigitYear;
      if (number >= 13) flags |= picflag::MonthYear;
      result = GETSHORTDATEPIC(flags);
      break;
    // The same as above for four-digit years, unless two digits were asked for; 14 and 16 are
    // month and year only.
    case 2:
    case 6:
    case 10:
    case 14:
    case 16:
      if (!(flags & picflag::TwoDigitYear)) flags |= picflag::FourDigitYear;
      if (number >= 14) flags |= picflag::MonthYear;
      result = GETSHORTDATEPIC(flags);
      break;
    // Number 4 asks for full month names and the others for abbreviated ones; 7 asks for a
    // two-digit year and the others for four. The number only sets flags: GETLONGDATEPIC picks the
    // picture for the locale.
    case 3:
    case 4:
    case 7:
    case 8:
      flags |= number == 4 ? picflag::FullMonthNames : picflag::AbbrevMonthNames;
      flags |= number == 7 ? picflag::TwoDigitYear : picflag::FourDigitYear;
      if (flags & (picflag::FullDayNames | picflag::AbbrevDayNames)) {
        // A long date with day names: the runtime's Windows long date picture
        // (the original gave the time picture @t18 here).
        result = (flags & picflag::BlankWhenZero) ? "@D18B" : "@D18";
      } else {
        result = GETLONGDATEPIC(flags);
      }
      break;
    // An unknown number returns the picture without its '@', which TRANSLATEPICTURE adds back, and
    // without tail handling, so "D17<5" comes back as "@D17<5".
    default: return std::string(pic);  // 0, 11, 12, 17 and above
  }
  result = rt::clip(result);
  // The tail is added only when the chosen picture has no '<' or '>' of its own.
  if (result.find_first_of("<>") == std::string::npos) result += tail;
  return result;
}

std::string ZLPICCT::timeRoutine(std::string_view pic, std::uint32_t& flags) {
  // Digits build the picture number, which stops growing at 100000, and a 'B' anywhere sets
  // blank-when-zero; other characters are ignored.
  long number = 0;
  for (std::size_t i = 1; i < pic.size(); ++i) {
    if (isDigit(pic[i])) {
      if (number < 100000) number = number * 10 + (pic[i] - '0');
    } else if (upperAscii(pic[i]) == 'B') {
      flags |= picflag::BlankWhenZero;
    }
  }
  if (number > 255) return std::string(pic);  // not a picture number the runtime has
  // These four numbers keep their own picture, upper-cased: "t5b" becomes "@T5B".
  if (number == 2 || number == 5 || number == 7 || number == 8) {
    std::string out = "@";
    for (char c : pic) out += upperAscii(c);
    return out;
  }
  // Numbers 4 and 6 ask for seconds. Every other number up to 255, 0 included, becomes the
  // locale's time picture as GETTIMEPIC chooses it.
  if (number == 4 || number == 6) flags |= picflag::Seconds;
  return GETTIMEPIC(flags);
}

std::string ZLPICCT::numberRoutine(std::string_view pic, std::uint32_t& flags, bool flagsGiven) {
  // The picture is read left to right: a currency mark, a leading '-' or '(', a fill character, up
  // to two digits of places, anything up to the decimals' digits, a trailing '-' or ')', a
  // trailing currency mark and a 'B'.
  std::size_t pos = 1;  // after the 'N'
  char fill = ' ';
  std::string leading, trailing;
  // The source currency symbol, clipped. When it is empty, a '$' anywhere in the picture makes it
  // a currency picture.
  const std::string source = IG.SOURCECURRENCY.clip();
  auto at = [&](std::size_t i) { return i < pic.size() ? pic[i] : '\0'; };
  // Handles a '$' or a '~'..'~' literal at pos. Currency is judged from the whole picture, not
  // from this mark. For a currency picture the literal is dropped, because GETNUMBERPIC writes the
  // locale's symbol. Otherwise a '~' literal is kept in kept and inserted back unchanged. A '~'
  // with no closing '~' runs to the picture's end.
  auto currencyMark = [&](std::string& kept) {
    char c = at(pos);
    if (c != '$' && c != '~') return;
    bool isCurrency =
        source.empty() ? pic.find('$') != std::string_view::npos : pic.find(source) != std::string_view::npos;
    if (isCurrency) flags |= picflag::Currency;
    if (c == '~') {
      std::size_t close = pic.find('~', pos + 1);
      if (close == std::string_view::npos) close = pic.size() - 1;
      if (!(flags & picflag::Currency)) kept = std::string(pic.substr(pos, close - pos + 1));
      pos = close + 1;
    } else {
      ++pos;
    }
  };

  currencyMark(leading);
  bool leadingSign = false;
  if (at(pos) == '-') {
    flags |= picflag::LeadingMinus;
    leadingSign = true;
    ++pos;
  } else if (at(pos) == '(') {
    flags |= picflag::Parentheses;
    leadingSign = true;
    ++pos;
  } else if (flagsGiven) {
    flags &= ~kSignBits;
  }
  if (at(pos) == '0' || at(pos) == '_' || at(pos) == '*') fill = pic[pos++];
  long places = 0;
  // Places take at most two digits. "N123" gives 12 places, and its '3' is read later as the
  // decimals.
  if (isDigit(at(pos))) {
    places = at(pos++) - '0';
    if (isDigit(at(pos))) places = places * 10 + (at(pos++) - '0');
  }
  // Characters between places and decimals, such as a grouping mark or the decimal point, are
  // skipped up to the first digit or '~'. A '-' stops the skip only when no leading sign was read
  // and the '-' is last or stands just before 'B', so "N12-" gets a trailing minus; any other '-'
  // is passed over.
  for (; pos < pic.size(); ++pos) {
    char c = pic[pos];
    if (c == '-') {
      bool last = pos + 1 == pic.size() || upperAscii(at(pos + 1)) == 'B';
      if (last && !leadingSign) break;
      continue;
    }
    if (c == '~' || isDigit(c)) break;
  }
  long decimals = 0;
  while (isDigit(at(pos))) decimals = std::min<long>(decimals * 10 + (pic[pos++] - '0'), 255);
  if (pos < pic.size()) {
    // A ')' is consumed; any other character left at pos clears TrailingMinus.
    if (pic[pos] == '-') {
      flags |= picflag::TrailingMinus;
      ++pos;
    } else if (pic[pos] == ')') {
      ++pos;
    } else {
      flags &= ~picflag::TrailingMinus;
    }
  }
  currencyMark(trailing);
  if (upperAscii(at(pos)) == 'B') flags |= picflag::BlankWhenZero;
  if (!(flags & kSignBits)) flags |= picflag::NoSign;
  // For a currency picture, LocaleCurrDigits replaces the picture's decimals with the locale's
  // currency digits.
  if ((flags & picflag::LocaleCurrDigits) && (flags & picflag::Currency)) decimals = IG.ICURRDIGITS;

  std::string result = GETNUMBERPIC(static_cast<std::uint8_t>(std::min<long>(places, 255)),
                                    static_cast<std::uint8_t>(decimals), std::string(1, fill), flags);
  // GETNUMBERPIC gives nothing for more than 32 places, and the picture then passes through
  // unchanged.
  if (rt::isBlank(result)) return std::string(pic);
  // A kept leading literal goes right after "@N", and a trailing one goes before a final 'B'.
  if (!rt::isBlank(leading)) result.insert(2, leading);
  if (!rt::isBlank(trailing)) {
    if (!result.empty() && upperAscii(result.back()) == 'B')
      result.insert(result.size() - 1, trailing);
    else
      result += trailing;
  }
  return result;
}

std::string ZLPICCT::GETSHORTDATEPIC(std::optional<std::uint32_t> flagsOpt) {
  const std::uint32_t flags = flagsOpt ? *flagsOpt : IG.ENTRYFLAGS;
  // A four-digit year is used when the locale's short date has "yyyy" in any case, or the caller
  // asks for one, unless a two-digit year is asked for.
  const bool four =
      (rt::upper(IG.SSHORTDATE.view()).find("YYYY") != std::string::npos || (flags & picflag::FourDigitYear)) &&
      !(flags & picflag::TwoDigitYear);
  const char sep = IG.SDATE[0];
  std::string pic;
  const bool monthYear = flags & picflag::MonthYear;
  // IDATE, the locale's date order, picks a pair of pictures; other values act like 0 for full
  // dates. For example, IDATE 1, short date "dd.MM.yyyy", SDATE '.' and no flags give "@D6.".
  switch (IG.IDATE) {
    case 0: pic = monthYear ? (four ? "@d14" : "@D13") : (four ? "@D2" : "@D1"); break;
    case 1: pic = monthYear ? (four ? "@d14" : "@D13") : (four ? "@D6" : "@D5"); break;
    case 2: pic = monthYear ? (four ? "@D16" : "@D15") : (four ? "@D10" : "@D9"); break;
    default: pic = monthYear ? "@d14" : "@D2"; break;
  }
  pic += separatorSuffix(sep == '/' ? '\0' : sep);
  if (flags & picflag::BlankWhenZero) pic += 'B';
  return pic;
}

std::string ZLPICCT::GETLONGDATEPIC(std::optional<std::uint32_t> flagsOpt) {
  // Unlike the other picture getters, absent flags here mean the display flags.
  const std::uint32_t flags = flagsOpt ? *flagsOpt : IG.DISPLAYFLAGS;
  const std::string_view fmt = IG.SLONGDATE.view();
  // Year length comes from "yyy" and full month names from "MMMM" in the long date format, unless
  // flags override them. Order 0 picks by month names only, order 1 by year length only, and any
  // other order gives @D4.
  const bool four = (fmt.find("yyy") != std::string_view::npos || (flags & picflag::FourDigitYear)) &&
                    !(flags & picflag::TwoDigitYear);
  const bool full = (fmt.find("MMMM") != std::string_view::npos || (flags & picflag::FullMonthNames)) &&
                    !(flags & picflag::AbbrevMonthNames);
  std::string pic;
  switch (IG.IDATE) {
    case 0: pic = full ? "@D4" : "@D3"; break;
    case 1: pic = four ? "@D8" : "@D7"; break;
    default: pic = "@D4"; break;
  }
  if (flags & picflag::BlankWhenZero) pic += 'B';
  return pic;
}

std::string ZLPICCT::GETNUMBERPIC(std::optional<std::uint8_t> placesOpt, std::optional<std::uint8_t> decimalsOpt,
                                  std::optional<std::string_view> fillOpt, std::optional<std::uint32_t> flagsOpt) {
  const std::uint32_t flags = flagsOpt ? *flagsOpt : IG.ENTRYFLAGS;
  std::string fill;
  // Only '0', '_' or '*' count as a fill. When no fill is given, NoGrouping gives the '_' fill.
  if (fillOpt && !rt::isBlank(*fillOpt)) {
    char f = (*fillOpt)[0];
    if (f == '0' || f == '_' || f == '*') fill = std::string(1, f);
  } else if (flags & picflag::NoGrouping) {
    fill = "_";
  }
  const int places = placesOpt ? *placesOpt : 15;
  // More than 32 places shows an error box and returns an empty picture.
  if (places > 32) {
    rt::message("Too many places (" + std::to_string(places) + ") specified.", std::string("Error Message"),
                std::string(rt::icon::Exclamation), rt::button::OK);
    return std::string();
  }
  std::string lead, trail;
  if (!(flags & picflag::NoSign)) {
    // Explicit sign flags choose code 0, 1 or 2. Without them the locale's negative-currency code
    // is used: 0 and 4 give parentheses, 1, 2, 5, 8 and 9 a leading '-', and 3, 6, 7 and 10 a
    // trailing '-'. Other codes give no sign.
    int code = (flags & picflag::Parentheses)     ? 0
               : (flags & picflag::LeadingMinus)  ? 1
               : (flags & picflag::TrailingMinus) ? 2
                                                  : IG.INEGCURRENCY;
    switch (code) {
      case 0:
      case 4:
        lead = "(";
        trail = ")";
        break;
      case 1:
      case 2:
      case 5:
      case 8:
      case 9: lead = "-"; break;
      case 3:
      case 6:
      case 7:
      case 10: trail = "-"; break;
      default: break;
    }
  }
  std::string grouping;
  // Grouping follows the locale's thousands separator only when there is no fill. A blank,
  // no-break space or '"' gives '_', '.' or '-' stands as itself, and anything else, a comma among
  // them, adds nothing.
  if (!(flags & picflag::NoGrouping) && fill.empty()) {
    char t = IG.STHOUSAND[0];
    if (isBlankSeparator(t) || t == '"')
      grouping = "_";
    else if (t == '.' || t == '-')
      grouping = std::string(1, t);
  }
  // A ',' decimal separator is written as the grave accent.
  const std::string decimalChar = IG.SDECIMAL[0] == ',' ? "`" : ".";
  int decimals = decimalsOpt ? *decimalsOpt : IG.IDIGITS;
  std::string pic = "@N";
  if (!(flags & picflag::Currency)) {
    pic += lead + fill + std::to_string(places) + grouping;
    if (decimals > 0) pic += decimalChar + std::to_string(decimals);
    pic += trail;
  } else {
    const std::string symbol = (flags & picflag::CurrencyNoSymbol) ? std::string() : IG.SCURRENCY.clip();
    // Currency decimals are the locale's currency digits when none were given, and never more than
    // those digits.
    if (!decimalsOpt || IG.ICURRDIGITS < decimals) decimals = IG.ICURRDIGITS;
    std::string number = lead + fill + std::to_string(places) + grouping;
    if (decimals > 0) number += decimalChar + std::to_string(decimals);
    number += trail;
    // ICURRENCY 0 and 2 put the symbol first, and 2 and 3 add a blank between symbol and number.
    // For example, symbol "kr", ICURRENCY 3, 12 places, blank thousands, ',' decimals, 2 currency
    // digits and NoSign give "@N12_`2~ kr~".
    const bool before = IG.ICURRENCY == 0 || IG.ICURRENCY == 2;
    const bool space = IG.ICURRENCY != 0 && IG.ICURRENCY != 1;
    // Without a symbol (400h) the literal stays, empty, so the number keeps
    // the place and spacing the locale gives its currency.
    if (before) {
      if (space)
        pic += "~" + symbol + " ~";
      else if (symbol == "$")
        pic += "$";
      else
        pic += "~" + symbol + "~";
      pic += number;
    } else {
      pic += number + (space ? "~ " + symbol + "~" : "~" + symbol + "~");
    }
  }
  if (flags & picflag::BlankWhenZero) pic += 'B';
  return pic;
}

std::string ZLPICCT::GETDAYNAME(long date, std::uint32_t flags) {
  // The weekday is kept in 0..6 for negative dates too, then made 1-based for the name arrays:
  // date 14 gives entry 1 and date -1 gives entry 7.
  const int entry = static_cast<int>(((date % 7) + 7) % 7) + 1;
  // Abbreviated names are the default; full names need FullDayNames without AbbrevDayNames.
  const bool full = (flags & picflag::FullDayNames) && !(flags & picflag::AbbrevDayNames);
  std::string name = rt::clip(full ? IG.DAYARRAY(entry) : IG.ABBREVDAYARRAY(entry));
  return (flags & picflag::UpperNames) ? rt::upper(name) : name;
}

std::string ZLPICCT::GETMONTHNAME(long date, std::uint32_t flags) {
  const int month = static_cast<int>(rt::month(date));
  // Full names are the default; abbreviations need AbbrevMonthNames without FullMonthNames.
  const bool abbrev = (flags & picflag::AbbrevMonthNames) && !(flags & picflag::FullMonthNames);
  std::string name = rt::clip(abbrev ? IG.MONARRAY(month) : IG.MONTHARRAY(month));
  return (flags & picflag::UpperNames) ? rt::upper(name) : name;
}

std::string ZLPICCT::GETTIMEPIC(std::uint32_t flags) {
  // Zero flags mean the entry flags.
  if (flags == 0) flags = IG.ENTRYFLAGS;
  const char sep = IG.STIME[0];
  const bool colon = sep == ':';
  const std::string suffix = colon ? std::string() : separatorSuffix(sep);
  const bool seconds = flags & (picflag::Seconds | picflag::Hundredths);
  // Nonzero ITIME with a ':' separator gives @T1 or @T4. The separators ',', ' ', '.' and '-' give
  // the same numbers plus their suffix, and any other separator gives @T2 or @T5. For example,
  // ITIME 1, '.' and seconds give "@T4.".
  if (IG.ITIME != 0) {
    if (seconds) return colon ? "@T4" : suffix.empty() ? "@T5" : "@T4" + suffix;
    return colon ? "@T1" : suffix.empty() ? "@T2" : "@T1" + suffix;
  }
  return (seconds ? "@T6" : "@T3") + suffix;
}

std::string ZLPICCT::GETTIME(long time, std::uint32_t flags) {
  const std::string pic = GETTIMEPIC(flags);
  // The suffix is cut off so that the plain picture formats the time, and the locale's separator
  // is put back by hand in place of the first two ':'.
  const std::string plain = pic.substr(0, 3);
  std::string text = rt::format(static_cast<long long>(time), plain);
  const char sep = IG.STIME[0];
  for (int i = 0; i < 2; ++i) {
    std::size_t colon = text.find(':');
    if (colon == std::string::npos) break;
    text[colon] = sep;
  }
  // A one-digit hour, shown by the separator in second place, gets a leading zero when ITLZERO or
  // HourLeadingZero asks: "9:05" becomes "09:05". A blank separator never gets one.
  if (text.size() > 1 && text[1] == sep && sep != ' ' && (IG.ITLZERO == 1 || (flags & picflag::HourLeadingZero)))
    text.insert(0, "0");
  // Hundredths of a second: a standard time counts them from 1 at midnight.
  const bool withHundredths = (flags & picflag::Hundredths) && plain != "@T1" && plain != "@T2" && plain != "@T3";
  auto hundredths = [&] {
    if (!withHundredths || time < 1) return std::string();
    // Time 12346 gives 12345 % 100 = 45, written with the locale's decimal separator; time 5 gives
    // "04".
    long cs = (time - 1) % 100;
    return std::string(1, IG.SDECIMAL[0]) + (cs < 10 ? "0" : "") + std::to_string(cs);
  };
  // An AM or PM marker is replaced by the locale's own text, with the hundredths put before it;
  // anything after the marker is dropped.
  std::size_t marker = text.find("AM");
  std::string_view ampm = IG.S1159.view();
  if (marker == std::string::npos) {
    marker = text.find("PM");
    ampm = IG.S2359.view();
  }
  if (marker != std::string::npos) {
    text = text.substr(0, marker) + hundredths() + rt::clip(ampm);
  } else {
    text += hundredths();
  }
  return text;
}

void ZLPICCT::DROPFLAGS(std::uint32_t& flags, std::uint32_t mask) { flags &= ~mask; }
void ZLPICCT::ADDFLAGS(std::uint32_t& flags, std::uint32_t mask) { flags |= mask; }

// GETLONGDATE: a standard date in the locale's long form.
std::string ZLPICCT::GETLONGDATE(long date, std::optional<std::string_view> format) {
  // Dates outside the runtime's range give an empty string and DateOutOfRange.
  if (date < rt::kFirstDate || date > rt::kLastDate) {
    LASTERRORCODE = nlserr::DateOutOfRange;
    return std::string();
  }
  // A format given by the caller works before initialization; only the locale's own long date
  // needs it.
  const bool given = format && !rt::isBlank(*format);
  if (!given && !INITIALIZED) {
    LASTERRORCODE = nlserr::NotInitialized;
    return std::string();
  }
  LASTERRORCODE = 0;
  const std::string fmt = given ? rt::clip(*format) : IG.SLONGDATE.clip();
  // The language is held as hex text. LCID 0 skips the check and formats for the user's default
  // locale.
  const std::uint32_t lcid = HexToLong(IG.ILANGUAGE.view());
  if (lcid != 0 && NlsErrorCheck(lcid, false, 0) != 0) return std::string();
  std::string text = FormatLocaleDate(lcid, date, fmt);
  // The text is held to 30 characters, then clipped.
  if (text.size() > 30) text.resize(30);
  return rt::clip(text);
}

}  // namespace zl
