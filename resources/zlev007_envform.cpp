// Resource module zlev007: the environment builder's record form window.
#include "resources/zlev007_envform.h"

#include <string>

#include "platform/ui/props.h"
#include "platform/ui/resources.h"
#include "platform/ui/window.h"

namespace {

using namespace zlevres;

// Prompts take numbers above the controls they name.
constexpr int kPrompt = 1000;

// Adds a prompt and its entry on a tab. The prompt takes kPrompt plus the entry's number, so
// ERRORGROUP + 35 = 235 gets prompt 1235 and no prompt meets a control number below 1000.
void entry(rt::Window& w, int feq, const char* prompt, const char* picture, int tab) {
  w.add(kPrompt + feq, rt::ctl::Prompt, prompt, tab);
  w.add(feq, rt::ctl::Entry, picture, tab);
}

const rt::WindowResource envF(kFormModule, kFormWindow, rt::win::Window, [](rt::Window& w) {
  using namespace ENVF;
  w.setTitle("Environment Record");
  w.setProp(0, rt::prop::Width, 400);  // dialog units: the six tabs side by side
  w.setProp(0, rt::prop::Height, 330);
  w.setProp(0, rt::prop::Hlp, "~CREATING_ENVIRONMENT_FILES");
  w.add(MENUBAR, rt::ctl::MenuBar);
  w.add(ACTIONS, rt::ctl::Menu, "&Actions", MENUBAR);
  w.add(CREATEENVFILE, rt::ctl::Item, "&Create Environment File", ACTIONS);
  w.add(SHEET1, rt::ctl::Sheet);
  w.add(TAB1, rt::ctl::Tab, "General", SHEET1);
  w.add(MONTHNAMES, rt::ctl::Tab, "Month Names", SHEET1);
  w.add(BUTTONTEXT, rt::ctl::Tab, "Button Text", SHEET1);
  w.add(ERRORTEXT, rt::ctl::Tab, "Errors", SHEET1);
  w.add(TAB5, rt::ctl::Tab, "Errors Continued", SHEET1);
  // Two tabs of one name cannot be told apart: the second is numbered.
  w.add(TAB6, rt::ctl::Tab, "Errors Continued (2)", SHEET1);

  entry(w, LANGUAGECODE, "Language Code:", "@s3", TAB1);
  // The locale list and the collating drop list are not entries, so their prompts are added by
  // hand with the same kPrompt offset.
  w.add(kPrompt + COUNTRY, rt::ctl::Prompt, "Locale:", TAB1);
  w.add(COUNTRY, rt::ctl::List, "", TAB1);
  w.setProp(COUNTRY, rt::prop::Format, "100L(2)|M~LocaleName~@s25@28L(2)|M~Code~@s3@40L(2)|M~LocaleID~@s8@");
  entry(w, ENVIRONMENTFILE, "Environment File:", "@s64", TAB1);
  w.add(LOOKUPFILE, rt::ctl::Button, "...", TAB1);
  w.add(kPrompt + COLLATINGDROP, rt::ctl::Prompt, "Collating Options:", TAB1);
  w.add(COLLATINGDROP, rt::ctl::DropList, "@s20", TAB1);
  w.setProp(COLLATINGDROP, rt::prop::From, "None|Windows|Auto|Other");
  w.add(COLLATINGSEQUENCE_PROMPT, rt::ctl::Prompt, "Collating Sequence:", TAB1);
  w.add(COLLATINGSEQUENCE, rt::ctl::Entry, "@s224", TAB1);
  entry(w, AM, "AM:", "@s10", TAB1);
  entry(w, PM, "PM:", "@s10", TAB1);
  entry(w, DIGRAPHS, "Digraphs:", "@s80", TAB1);
  entry(w, UPPERCASE, "Upper Case:", "@s65", TAB1);
  w.add(FILLCASE, rt::ctl::Button, "'ABCDE...,abcde...'", TAB1);
  entry(w, LOWERCASE, "Lower Case:", "@s65", TAB1);

  // Twelve months: i = 0 makes "Month 1:" at 100 and "Abbreviation 1:" at 120, and i = 11 makes
  // 111 and 131. Each temporary caption string lasts until the end of its entry() call.
  for (int i = 0; i < 12; ++i) {
    const std::string n = std::to_string(i + 1);
    entry(w, FULLMONTHNAME + i, ("Month " + n + ":").c_str(), "@s13", MONTHNAMES);
    entry(w, SHORTMONTHNAME + i, ("Abbreviation " + n + ":").c_str(), "@s13", MONTHNAMES);
  }
  w.add(MONTHUPPER, rt::ctl::Button, "&AAA", MONTHNAMES);
  w.add(MONTHPROPER, rt::ctl::Button, "&Baa", MONTHNAMES);
  w.add(MONUPPER, rt::ctl::Button, "&CAA", MONTHNAMES);
  w.add(MONPROPER, rt::ctl::Button, "&Daa", MONTHNAMES);

  w.add(BUTTONCK, rt::ctl::Check, "&Enable Button Entries", BUTTONTEXT);
  static const char* const captions[] = {"OK:", "Yes:", "No:", "Abort:", "Retry:", "Ignore:", "Cancel:", "Help:"};
  // Eight button captions: the entries sit at BUTTONGROUP + b (140 to 147) and their prompts at
  // BUTTONGROUP + 20 + b (160 to 167), not at the kPrompt offset.
  for (int b = 0; b < 8; ++b) {
    w.add(BUTTONGROUP + 20 + b, rt::ctl::Prompt, captions[b], BUTTONTEXT);
    w.add(BUTTONGROUP + b, rt::ctl::Entry, "@s20", BUTTONTEXT);
  }
  w.add(BUTTON11, rt::ctl::Button, "&Translate Buttons", BUTTONTEXT);

  static const char* const errors[] = {
      "No File:",   "No Path:",          "Too Many:",       "No Access:",     "Bad Mem:",         "No Mem:",
      "Bad Drive:", "No Entry:",         "Is Locked:",      "Bad Rec:",       "No Rec:",          "Bad File:",
      "Not Open:",  "Dup Key:",          "Is Held:",        "Bad Name:",      "Bad Key:",         "Invalid File:",
      "Bad Tran:",  "Is Open:",          "No Create:",      "No Share:",      "Bad Memo:",        "Excl Rec:",
      "Share Vio:", "Cant Roll:",        "Memo Missing:",   "Type Desc:",     "Bad Index:",       "Index Access:",
      "Bad Parm:",  "No Drive Support:", "Record Changed:", "Inv Key Error:", "File System Err:", "No Logout Err:"};
  // The 36 error entries are split across three tabs by index: 0 to 11 on ERRORTEXT, 12 to 22 on
  // TAB5 and 23 to 35 on TAB6. For example, e = 23, "Excl Rec:", is control 223 and the first
  // entry on TAB6.
  for (int e = 0; e < 36; ++e) {
    const int tab = e < 12 ? ERRORTEXT : e < 23 ? TAB5 : TAB6;
    // The note prompt is added just before "Bad Parm:" (e = 30), so in creation order it sits
    // between the Index Access and Bad Parm entries on TAB6.
    if (e == 30)
      w.add(PROMPT67, rt::ctl::Prompt,
            "TopSpeed periodically adds errors in ERRORS.CLW.  To add errors not included on this form, select the "
            "\"More Errors\" button below.",
            TAB6);
    entry(w, ERRORGROUP + e, errors[e], "@s40", tab);
    // Once the last entry of the first tab, "Bad File:" at 211, is in place, that tab's two
    // buttons follow it.
    if (e == 11) {
      w.add(TRANSLATEERRORSBUTTON, rt::ctl::Button, "&Translate Errors", ERRORTEXT);
      w.add(ERRORDEFAULTSBUTTON, rt::ctl::Button, "&Error &Defaults", ERRORTEXT);
    }
    // More Errors is added after "File System Err:" (234) and before the last entry, "No Logout
    // Err:" (235).
    if (e == 34) w.add(BUTTON13, rt::ctl::Button, "&More Errors", TAB6);
  }

  w.add(OK, rt::ctl::Button, "OK");
  w.add(CANCEL, rt::ctl::Button, "Cancel");
  w.add(ACTIONMESSAGE, rt::ctl::SString, "@s40");
  w.add(ENVFORMBUTTON, rt::ctl::Button, "Create Environment File");
});

}  // namespace
