// Window of module worklog: the version log window P2$W of vqcl.
#pragma once

namespace worklog {

inline constexpr const char* kModule = "worklog";
inline constexpr const char* kWindow = "P2$W";
inline constexpr const char* kTitle = "VQCL55 Version Log";

// Field equates of P2$W.
namespace FEQ {
enum : int {
  SHEET1 = 1,
  TAB1,
  IMAGE1,
  STRING1,
  PATHSTR,
  ENTRYGROUP,
  PROMPT3,
  VER_NOTE,
  PROMPT1,
  VER_VER,
  PROMPT2,
  VER_BUILD,
  NEXT,
  GROUP2,
  ONOFF,
  AUTOINCREMENT,
  FILEPROMT,
  FILENAME,
  OKBUTTON,
  CANCELBUTTON,
  TAB2,
  VERSION,
  BACK,
  GROUP4,
  PROMPT7,
  GROUP3,
  PROMPT4,
  PROMPT5,
};
}  // namespace FEQ

}  // namespace worklog
