// Resource module zlev018: the environment builder's setup window.
#pragma once

namespace zlevres {

inline constexpr const char* kSetupModule = "zlev018";
inline constexpr const char* kSetupWindow = "P1$WINDOW";  // title: the program title + " Setup"

namespace SETUP {
enum : int {
  LIST = 1,
  SHEET,
  TITLETAB,
  PROMPT12,
  VQWEB,
  VQEMAIL,
  WEBREGION,
  EMAILREGION,
  LANGTAB,
  PROMPT1,
  G_USERLANGUAGE,
  RADIO_ENU,
  RADIO_ENG,
  RADIO_FRA,
  RADIO_DEU,
  RADIO_OTH,
  FILEGRP,
  G_ZLSMLF_PROMPT,
  G_ZLSMLF,
  LOOKUPFILE,
  G_RESTART,
  PROCESSTAB,
  PROMPT_LTFEXT_NOTE,
  G_LTFEXT_PROMPT,
  G_LTFEXT,
  DCTTAB,
  PROMPT10,
  G_DICTFILE_PROMPT,
  G_DICTFILE,
  SELECTDCTBTN,
  OKBUTTON,
  CANCELBUTTON
};
}

// Where the two links of the title page lead.
inline constexpr const char* kWebLink = "https://www.debian.org/";
inline constexpr const char* kMailLink = "mailto:support@localhost";

}  // namespace zlevres
