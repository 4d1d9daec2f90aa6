// Window and report font groups of the engines: taking a group, keeping it
// in an INI file, switching it on and off.
#include <cstdlib>
#include <string>

#include "library/string_engine.h"
#include "library/zlutil.h"
#include "platform/core/ini.h"

namespace zl {

namespace {

constexpr const char* kWinSection = "ZL Win Fonts";
constexpr const char* kRptSection = "ZL Rpt Fonts";

// strtoll reads a blank or non-numeric value as 0, so a missing key leaves its field at 0, which
// means "keep" for every numeric field.
long long number(const std::string& s) { return std::strtoll(s.c_str(), nullptr, 10); }

// The typeface is cut to 120 characters and then clipped. The number casts keep only the low bits
// of the target type, so a FontSize of 300 reads as 44.
VQFONTGT readGroup(std::string_view file, const char* section) {
  VQFONTGT g;  // cleared: a missing key reads as blank or 0
  rt::IniFile ini = rt::IniFile::load(rt::profilePath(file));
  g.TYPEFACE = std::string(util::clip(util::cut(ini.get(section, "FontName", ""), 120)));
  g.SIZE = static_cast<std::uint8_t>(number(ini.get(section, "FontSize", "")));
  g.STYLE = static_cast<std::uint32_t>(number(ini.get(section, "FontStyle", "")));
  g.COLOR = static_cast<std::int32_t>(number(ini.get(section, "FontColor", "")));
  g.CHARSET = static_cast<std::int32_t>(number(ini.get(section, "FontCharSet", "")));
  g.FLAG = static_cast<std::uint8_t>(number(ini.get(section, "FontFlag", "")));
  return g;
}

// FontFlag is written along with the font, so a later GETFONTS also restores whether the group is
// in use.
void writeGroup(std::string_view file, const char* section, const VQFONTGT& g) {
  rt::putIni(section, "FontName", g.TYPEFACE, file);
  rt::putIni(section, "FontSize", std::to_string(g.SIZE), file);
  rt::putIni(section, "FontStyle", std::to_string(g.STYLE), file);
  rt::putIni(section, "FontColor", std::to_string(g.COLOR), file);
  rt::putIni(section, "FontCharSet", std::to_string(g.CHARSET), file);
  rt::putIni(section, "FontFlag", std::to_string(g.FLAG), file);
}

}  // namespace

// FLAG is forced to 1 whatever `fonts` holds, so a group set here is always switched on. A `which`
// other than 0, 1 or 2 changes nothing.
void ZLSTRCT::SETFONTS(const VQFONTGT& fonts, std::uint8_t which) {
  if (which == kWindowFonts || which == kBothFonts) {
    WINFONTG = fonts;
    WINFONTG.FLAG = 1;
  }
  if (which == kReportFonts || which == kBothFonts) {
    RPTFONTG = fonts;
    RPTFONTG.FLAG = 1;
  }
}

// The whole group is replaced, FLAG included, so a section missing from the file leaves a cleared
// group that is switched off.
void ZLSTRCT::GETFONTS(const rt::FileName& iniFile, std::uint8_t which) {
  if (which == kWindowFonts || which == kBothFonts) WINFONTG = readGroup(iniFile.ansi(), kWinSection);
  if (which == kReportFonts || which == kBothFonts) RPTFONTG = readGroup(iniFile.ansi(), kRptSection);
}

void ZLSTRCT::PUTFONTS(const rt::FileName& iniFile, std::uint8_t which) {
  if (which == kWindowFonts || which == kBothFonts) writeGroup(iniFile.ansi(), kWinSection, WINFONTG);
  if (which == kReportFonts || which == kBothFonts) writeGroup(iniFile.ansi(), kRptSection, RPTFONTG);
}

// Only FLAG changes here; PUTFONTS then rewrites every key of the chosen sections, so the file
// takes the group's current font as well.
void ZLSTRCT::SETDEFAULTFONTS(const rt::FileName& iniFile, std::uint8_t which, std::uint8_t flag) {
  if (which == kWindowFonts || which == kBothFonts) WINFONTG.FLAG = flag;
  if (which == kReportFonts || which == kBothFonts) RPTFONTG.FLAG = flag;
  PUTFONTS(iniFile, which);
}

}  // namespace zl
