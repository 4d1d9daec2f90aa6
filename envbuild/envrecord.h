// The environment record of the environment builder: one stored environment
// (collating sequence, AM/PM, month names, digraphs, case tables, button
// captions, runtime error texts) and the extra error texts that belong to it.
// Fields hold the bytes as stored, blank-padded to their widths or shorter.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zlev {

// Field widths of the stored record.
namespace width {
inline constexpr std::size_t LanguageCode = 3, Country = 35, Language = 20, EnvironmentFile = 64, CharacterSet = 10,
                             CollatingDrop = 20, CollatingSequence = 224, MonthName = 13, AmPm = 10, Digraphs = 80,
                             CaseSet = 65, Button = 20, ErrorText = 40, Lcid = 8, Translation = 255, Source = 255;
}

// The runtime error texts of a record, in the order they are stored.
enum ErrorField : int {
  NOFILEERR,
  NOPATHERR,
  TOOMANYERR,
  NOACCESSERR,
  BADMEMERR,
  NOMEMERR,
  BADDRIVEERR,
  NOENTRYERR,
  ISLOCKEDERR,
  BADRECERR,
  NORECERR,
  BADFILEERR,
  NOTOPENERR,
  DUPKEYERR,
  ISHELDERR,
  BADNAMEERR,
  BADKEYERR,
  INVALIDFILEERR,
  BADTRANERROR,
  ISOPENERR,
  NOCREATEERR,
  NOSHAREERR,
  BADMEMOERR,
  EXCLRECERR,
  SHAREVIOERR,
  CANTROLLERR,
  MEMOMISSING,
  TYPEDESCERR,
  BADINDEXERR,
  INDEXACCESSERR,
  BADPARMERR,
  NODRIVESUPPORT,
  RECORDCHANGED,
  INVKEYERROR,
  FILESYSTEMERR,
  NOLOGOUTERR,
  ErrorFieldCount
};

// The button captions in stored order.
enum ButtonField : int {
  OKBUTTON,
  YESBUTTON,
  NOBUTTON,
  ABORTBUTTON,
  RETRYBUTTON,
  IGNOREBUTTON,
  CANCELBUTTON,
  HELPBUTTON,
  ButtonCount
};

struct EnvRecord {
  std::int32_t ENVID = 0;
  std::string LCID;  // decimal text
  std::string LANGUAGECODE;
  std::string COUNTRY;
  std::string LANGUAGE;
  std::string ENVIRONMENTFILE;
  std::string CHARACTERSET;
  std::string COLLATINGDROP;
  std::string COLLATINGSEQUENCE;
  std::array<std::string, 12> FULLMONTHNAME;
  std::array<std::string, 12> SHORTMONTHNAME;
  std::string AM;
  std::string PM;
  std::string DIGRAPHS;
  std::string LOWERCASE;
  std::string UPPERCASE;
  std::array<std::string, ButtonCount> BUTTONGROUP;
  std::array<std::string, ErrorFieldCount> ERRORGROUP;
};

// One extra error text (the Errors file).
struct ErrorText {
  std::int32_t ENVID = 0;
  std::int32_t ERRORNUMBER = 0;
  std::string SOURCE;
  std::string TRANSLATION;
};

}  // namespace zlev
