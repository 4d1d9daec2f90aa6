// PRO:TranslatePictures: every picture entry (type Picture in any case) of
// the language file G_LANGFILE gets as its translation the picture converted
// to the locale chosen in the picture settings dialog, recomputed from the
// source picture at every run. Pictures the engine does not convert (string
// pictures) are stored unchanged.
//
// PRO:SelectCodes: the language-code picker, a select browse over CODES in
// code order. Called with the global request SelectRecord, it leaves the
// chosen code in the CODES record buffer and the response RequestCompleted;
// closed without a choice the response is RequestCancelled. Its window is
// SELECTCODES$WINDOW of resource module zlsmp (resources/zlsmp_windows.h).
#pragma once

namespace zl {

void PRO_TranslatePictures();
void PRO_SelectCodes();

}  // namespace zl
