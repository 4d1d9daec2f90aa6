// Resource module zlev007: the environment builder's record form window.
#pragma once

namespace zlevres {

inline constexpr const char* kFormModule = "zlev007";
inline constexpr const char* kFormWindow = "P1$FORMWINDOW";

// Control numbers of the form window. The month names, abbreviations,
// captions and error texts are numbered in their record order from a base.
namespace ENVF {
enum : int {
  MENUBAR = 1,
  ACTIONS,
  CREATEENVFILE,
  SHEET1,
  TAB1,
  MONTHNAMES,
  BUTTONTEXT,
  ERRORTEXT,
  TAB5,
  TAB6,
  LANGUAGECODE,
  COUNTRY,
  ENVIRONMENTFILE,
  LOOKUPFILE,
  COLLATINGDROP,
  COLLATINGSEQUENCE_PROMPT,
  COLLATINGSEQUENCE,
  AM,
  PM,
  DIGRAPHS,
  UPPERCASE,
  FILLCASE,
  LOWERCASE,
  MONTHUPPER,
  MONTHPROPER,
  MONUPPER,
  MONPROPER,
  BUTTONCK,
  BUTTON11,
  PROMPT67,
  OK,
  CANCEL,
  ACTIONMESSAGE,
  ENVFORMBUTTON,
  TRANSLATEERRORSBUTTON,
  ERRORDEFAULTSBUTTON,
  BUTTON13,
  FULLMONTHNAME = 100,   // + 0..11
  SHORTMONTHNAME = 120,  // + 0..11
  BUTTONGROUP = 140,     // + 0..7 (entries), prompts at + 20
  ERRORGROUP = 200,      // + 0..35 in record order
};
}

}  // namespace zlevres
