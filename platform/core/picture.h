// The runtime's display pictures: FORMAT(value, picture) and
// DEFORMAT(text, picture).
//
// A picture is accepted with or without its leading '@', in any case, with
// trailing blanks ignored. Values travel as text the way the runtime stores
// them: numbers as decimal text ("-1234.5"), dates as standard dates and times
// as standard times (see date.h). A picture that cannot be parsed leaves the
// value as it is (FORMAT) or the text as it is (DEFORMAT).
//
// String pictures  @Sn
//   FORMAT cuts or blank-pads the value to n characters (@S alone: as is).
//   DEFORMAT returns the text unchanged.
//
// Number pictures  @N [currency] [sign] [fill] size [grouping] [places] [sign] [currency] [B]
//   currency  '$' or any text between two '~'. Before the size the text stands
//             left of the number: it floats next to the first digit, or stays
//             at the left edge when a fill is given. After the places it is
//             appended to the number.
//   sign      '-' before the size: leading minus; '-' after the places (and
//             no leading sign): trailing minus; '(' before and ')' after:
//             parentheses. Positive numbers get a blank where the trailing
//             minus or ')' would go, so that columns line up. A picture
//             without any sign still shows a leading minus: a negative value
//             is never shown as a positive one.
//   fill      '0' leading zeros, '_' leading blanks, '*' leading asterisks.
//             A fill turns off the default grouping.
//   size      the whole width of the result, currency texts, sign, grouping
//             and decimal characters included. The number is right-justified
//             in it; a number that does not fit gives size '#' characters.
//             No size: no justifying, no overflow.
//   grouping  thousands separator: ',' by default; right after the size '.'
//             (when no places digit follows it), '-', '_' (a blank) or ','
//             choose another. With '`' as decimal character the default is
//             '.'.
//   places    '.' and digits: decimal point; '`' and digits: decimal comma;
//             'v' and digits: implied decimal point (digits only, no
//             character). FORMAT rounds half away from zero to the places.
//   B         blank (size blanks) when the rounded value is zero.
//   Examples: @N9.2 of 4550.75 " 4,550.75"; @N_9.2B of 0 "         ";
//             @N9.`2 " 4.550,75"; @N9_`2 " 4 550,75"; @N-9.2 of -2347.12
//             "-2,347.12"; @N(10.2) "(2,347.12)"; @N$10.2- "$2,347.12-";
//             @N06 of 42 "000042"; @N_7~ DU~ of 120 " 120 DU".
//   DEFORMAT drops currency texts, grouping characters, blanks and fill,
//   reads '-' or '(' anywhere as negative, turns the picture's decimal
//   character into '.' and gives the plain number ("1234.56", "-5", "0").
//
// Date pictures  @D [0] n [s] [< or > [range]] [B]
//   n   FORMAT shows                        5 January 2026   31 October 1959
//   1   mm/dd/yy                             1/05/26         10/31/59
//   2   mm/dd/yyyy                           1/05/2026       10/31/1959
//   3   mmm d,yyyy      (abbreviated month) Jan 5,2026       Oct 31,1959
//   4   mmmmmmmmm d, yyyy  (full month)     January 5, 2026  October 31, 1959
//   5   dd/mm/yy                             5/01/26         31/10/59
//   6   dd/mm/yyyy                           5/01/2026       31/10/1959
//   7   dd mmm yy                            5 Jan 26        31 Oct 59
//   8   dd mmm yyyy                          5 Jan 2026      31 Oct 1959
//   9   yy/mm/dd                            26/01/05         59/10/31
//   10  yyyy/mm/dd                          2026/01/05       1959/10/31
//   11  yymmdd                              260105           591031
//   12  yyyymmdd                            20260105         19591031
//   13  mm/yy                                1/26            10/59
//   14  mm/yyyy                              1/2026          10/1959
//   15  yy/mm                               26/01            59/10
//   16  yyyy/mm                             2026/01          1959/10
//   17  the Windows short date format (setWindowsDateFormats, default M/d/yyyy)
//   18  the Windows long date format (default "dddd, MMMM d, yyyy")
//   The month or day that leads a numeric style keeps its two places with a
//   blank (" 1/05/26", so every date of a style has the same width); '0'
//   before n fills it with a zero instead (@D01 "01/05/26", @D06
//   "05/01/2026"). The other parts always have two digits; the day inside the
//   text of 3 and 4 has no blank (zero-filled with '0'). s replaces the
//   separator: '.', '-', '`' a comma, '_' a blank ('/' by default; for 7 and
//   8 it replaces the blanks; 3, 4, 11, 12 have none). '<' or '>' with a
//   range (0..99, default 80) set the century window DEFORMAT uses for a
//   two-digit year (see rt::windowYear). A date outside 4..2994626 (0
//   included) formats as an empty text; B is accepted.
//   DEFORMAT reads the day, month and year in the picture's order from the
//   digit groups of the text (or from fixed positions when the text is one
//   run of digits); a month name or abbreviation is recognised in any case.
//   It gives the standard date, or "0" for a blank or impossible date.
//
// Time pictures  @T [0] n [s] [B]
//   1  h:mm         9:05       17:30
//   2  hhmm         0905       1730
//   3  h:mmXM       9:05AM     5:30PM
//   4  h:mm:ss      9:05:07    17:30:00
//   5  hhmmss       090507     173000
//   6  h:mm:ssXM    9:05:07AM  5:30:00PM
//   7  the Windows short time format (setWindowsTimeFormats, default "h:mm tt")
//   8  the Windows long time format (default "h:mm:ss tt")
//   The hour has no leading zero unless '0' is given before n (@T04
//   "09:05:07"); 2 and 5 always have all digits. 12 hours: 0:xx is 12:xxAM,
//   12:xx is 12:xxPM. s replaces ':' as for dates. XM is the CLAAMPM text.
//   A time below 1 formats as an empty text; times of more than a day wrap
//   at midnight. DEFORMAT reads hours, minutes and seconds from the digit
//   groups (or from positions: "930" 9:30, "173000"), with AM/PM words in
//   any case, and gives the standard time, or "0" for a blank or impossible
//   time.
//
// Windows formats (17, 18, 7, 8): d dd ddd dddd (English day names), M MM MMM
// MMMM, y yy yyyy, h hh H HH m mm s ss, t tt, text in single quotes ('' is a
// quote), any other character as itself.
//
// Month names and AM/PM come from the runtime environment: CLAMONTH (twelve
// full names), CLAMON (twelve abbreviations), CLAAMPM ("AM,PM"); names are
// separated by commas and may be enclosed in double quotes. A setting that is
// absent, or an entry it lacks, gives the English text.
//
// Scientific pictures  @E size . places [B] ('`' instead of '.' for a decimal
// comma): mantissa with places decimals and a three-digit exponent, e.g.
// @E12.2 of 1967865 "   1.97e+006".
//
// Pattern pictures  @P pattern P [B]: '#' is a digit position, '<' a digit
// position that is blank while only leading zeros stand in it; everything
// else is shown as it is. The integer value fills the positions from the
// right; a value with more digits than positions gives '#' characters.
// DEFORMAT gives the number the digits of the text make.
//
// Key-in pictures  @K template K [B]: '@' '#' '<' '?' '^' '_' are positions
// ('^' upper-cases, '_' lower-cases), '\' shows the next character as it is,
// '|' is ignored, anything else is shown. FORMAT places the value's characters
// into the positions in order; DEFORMAT takes them back out of a text laid out
// by the template (other texts are returned as they are).
//
// Not supported: user-defined date and time pictures, numbers of more than
// about 300 digits, key-in validation of the characters typed.
#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

struct PictureInfo {
  char kind = 0;   // 's', 'n', 'd', 't', 'p', 'e', 'k'
  int number = 0;  // date style 1..18, time style 1..8
  int width = 0;   // display width (the size of a number; the longest text of a date or time)
  int places = 0;  // decimal digits of a number or scientific picture
  bool blankWhenZero = false;
  // Dates and times.
  bool leadingZero = false;  // '0' before the style number
  char separator = 0;        // the character shown between the parts; 0: the style's own
  char direction = 0;        // '<' or '>': two-digit year window; 0: the default window
  int range = 80;
  // Numbers.
  char fill = 0;           // '0', ' ', '*', or 0 when leading zeros are suppressed
  char grouping = ',';     // ',', '.', '-', ' ', or 0 for none
  char decimalChar = '.';  // '.', ',', or 0 for an implied decimal point ('v')
  char sign = '-';         // '-' leading minus, 't' trailing minus, '(' parentheses
  bool signGiven = false;  // the picture itself asked for a sign
  std::string currencyBefore, currencyAfter;
  // Patterns and key-in templates: the text between the kind letter and the
  // closing letter.
  std::string pattern;
};

// Parses a picture; nothing for text that is no picture of a supported kind.
std::optional<PictureInfo> parsePicture(std::string_view picture);

// FORMAT. The value is the runtime value as text.
std::string format(std::string_view value, std::string_view picture);
std::string format(double value, std::string_view picture);
std::string format(long long value, std::string_view picture);
template <std::integral T>
std::string format(T value, std::string_view picture) {
  return format(static_cast<long long>(value), picture);
}
inline std::string format(const char* value, std::string_view picture) {
  return format(std::string_view(value), picture);
}
inline std::string format(const std::string& value, std::string_view picture) {
  return format(std::string_view(value), picture);
}

// DEFORMAT: the stored value as text (number, standard date or time, or the
// string itself for string pictures).
std::string deformat(std::string_view text, std::string_view picture);

// The Windows short and long date formats behind @D17 and @D18, and the short
// and long time formats behind @T7 and @T8 (set by the locale module).
void setWindowsDateFormats(std::string shortFmt, std::string longFmt);
void setWindowsTimeFormats(std::string shortFmt, std::string longFmt);
std::string windowsShortDateFormat();
std::string windowsLongDateFormat();
std::string windowsShortTimeFormat();
std::string windowsLongTimeFormat();
// Back to M/d/yyyy, "dddd, MMMM d, yyyy", "h:mm tt", "h:mm:ss tt".
void resetWindowsFormats();

// Writes a standard date and/or time with a Windows format (see above); a
// date or time of 0 leaves its fields empty.
std::string formatWindows(std::string_view windowsFormat, long date, long time);

// Month name (1..12) from CLAMONTH, or abbreviation from CLAMON; English when
// not set. Empty for a month outside 1..12.
std::string monthName(int month, bool abbreviated = false);
// English day name of a weekday (0 = Sunday).
std::string dayName(int weekday, bool abbreviated = false);
// The AM or PM text from CLAAMPM, English when not set.
std::string amPmText(bool pm);

}  // namespace rt
