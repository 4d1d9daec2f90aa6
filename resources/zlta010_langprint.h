// Resource module zlta010: the language-file print's control numbers.
#pragma once

#include "resources/zlta_listprint.h"

namespace zlta010 {

constexpr const char* kModule = "zlta$zlta010";
constexpr const char* kReport = "P1$REPORT";

using namespace zltaprint;
constexpr int TYPETITLE = THIRDTITLE, ENTRYTYPE = THIRD;

}  // namespace zlta010
