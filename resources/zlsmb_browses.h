// The windows of the string manager's browse library (resource module
// "zlsmb"): their names and control equates.
#pragma once

namespace zlsmbres {

inline constexpr const char* kModule = "zlsmb";
inline constexpr const char* kBrowseLabels = "BROWSELABELS$WINDOW";  // "Browse the Labels File"
inline constexpr const char* kUpdateLabels = "UPDATELABELS$WINDOW";  // "Update the Labels File"

inline constexpr const char* kBrowseLTF = "BROWSELTF$WINDOW";  // "Browse the Language Translation File"
inline constexpr const char* kUpdateLTF = "UPDATELTF$WINDOW";  // title set when it opens

namespace BROWSELTF {
constexpr int L_ENTRYTYPE = 1;
constexpr int TYPE_FIRST = 2;  // eleven radios 2..12: All, Picture, String, LBoxFmt, Text, Message,
                               // HelpItem, ToolTip, WinTitle, Menu, MenuItem
constexpr int FILTERBTN = 13, REPLGROUP = 14, L_EMPTY = 15, CURRENTTAB = 16, BROWSE_1 = 17;
constexpr int PICBUTTON = 18, INSERT_2 = 19, CHANGE_2 = 20, DELETE_2 = 21, CLOSE = 22, HELP = 23;
}  // namespace BROWSELTF

namespace UPDATELTF {
constexpr int GROUP = 1, INFO = 2;
constexpr int LTF_LOOKUP_PROMPT = 3, LTF_LOOKUP = 4, LTF_LUHOTKEY_PROMPT = 5, LTF_LUHOTKEY = 6;
constexpr int LTF_REPLACEMENT_PROMPT = 7, LTF_REPLACEMENT = 8, LTF_REPHOTKEY_PROMPT = 9, LTF_REPHOTKEY = 10;
constexpr int LTF_ENTRYTYPE = 11;
constexpr int TYPE_FIRST = 12;  // ten radios 12..21: String, Text, Message, ToolTip, Menu, MenuItem,
                                // WinTitle, HelpItem, LBoxFmt, Picture
constexpr int TYPES_PROMPT = 22, OK = 23, CANCEL = 24, HELP = 25;
}  // namespace UPDATELTF

inline constexpr const char* kProB = "PROB$WINDOW";  // "Browse Projects"

namespace PROB {
constexpr int MENUBAR = 1, ACTIONS = 2, FILELIST = 3, QRNP = 4, QRNB = 5, CREATENEWLANGUAGESET = 6, ITEM5 = 7;
constexpr int SEPARATOR = 8, ACTIONSREBUILDHIGHLIGHTLANGUAGEFILE = 9;
constexpr int TOOLBAR = 10, FILES = 11, MERGEFILES = 12, BROWSELANGFILEBUTTON = 13, NEWLANGUAGEBUTTON = 14;
constexpr int PICDEFAULTBTN = 15, FILTERBTN = 16;
constexpr int LIST = 17, SELECT = 18, INSERT = 19, CHANGE = 20, DELETE = 21, CLOSE = 22;
}  // namespace PROB

inline constexpr const char* kUpdateProject = "UPDATEPROJECT$WINDOW";  // title set when it opens

namespace UPDATEPROJECT {
constexpr int PROJECT_PROMPT = 1, PROJECT = 2, RESOURCEFILENAME_PROMPT = 3, RESOURCEFILENAME = 4;
constexpr int TAGGEDFILES = 5, CLEARFILE = 6, OK = 7, CANCEL = 8;
constexpr int PICTURES = 9;  // bit 20h of PRO:FLAGS
}  // namespace UPDATEPROJECT

inline constexpr const char* kFileListB = "FILELISTB$WINDOW";  // "File List"
inline constexpr const char* kFileListF = "FILELISTF$WINDOW";  // "Text File"

namespace FILELISTB {
constexpr int TAGONE = 1, UNTAGONE = 2, FLIPONE = 3, PREVTAG = 4, FILTERBTN = 5, TAGALL = 6, UNTAGALL = 7;
constexpr int FLIPALL = 8, NEXTTAG = 9, LIST = 10, DIRECTORYBUTTON = 11, DELETETAGGED = 12;
constexpr int SELECT = 13, INSERT = 14, CHANGE = 15, DELETE = 16, CLOSE = 17;
}  // namespace FILELISTB

namespace FILELISTF {
constexpr int FIL_FILENAME_PROMPT = 1, FIL_FILENAME = 2, FILEBUTTON = 3, FIL_DESCRIPTION_PROMPT = 4;
constexpr int FIL_DESCRIPTION = 5, FIL_SOURCEFILE = 6, RADIO_TLF = 7, RADIO_SOURCE = 8, KINDS = 9;
constexpr int OK = 10, CANCEL = 11, ACTIONMESSAGE = 12;
}  // namespace FILELISTF

inline constexpr const char* kGetFromDirectory = "GETFROMDIRECTORY$WINDOW";  // "Select Files to Parse"

namespace GETFROMDIRECTORY {
constexpr int PROMPT = 1, DIRBUTTON = 2, DIRECTORYVARIABLE = 3, MASK_PROMPT = 4, MASK = 5, FILEPATH = 6;
constexpr int LIST1 = 7, MARKALL = 8, UNMARKALL = 9, OKBUTTON = 10, CANCELBUTTON = 11, PROGRESS = 12;
}  // namespace GETFROMDIRECTORY

namespace BROWSELABELS {
constexpr int BROWSE_1 = 1, INSERT_2 = 2, CHANGE_2 = 3, DELETE_2 = 4, CLOSE = 5, HELP = 6;
}

namespace UPDATELABELS {
constexpr int LAB_LABEL_PROMPT = 1, LAB_LABEL = 2, LAB_TYPE_PROMPT = 3, LAB_TYPE = 4, LAB_FLAGS = 5;
constexpr int OK = 6, CANCEL = 7, HELP = 8;
}  // namespace UPDATELABELS

}  // namespace zlsmbres
