// Resource module zlev012: the window that writes NLS files.
#pragma once

namespace zlevres {

inline constexpr const char* kNlsModule = "zlev012";
inline constexpr const char* kNlsWindow = "P1$WINDOW";  // "Create NLS File"

namespace CREATENLSFILE {
enum : int { PROMPT1 = 1, LOCALELIST, PROMPT2, CURRLIST, CREATEFILE, CLOSEBUTTON };
}

}  // namespace zlevres
