// Resource module zlta009: the dictionary print's control numbers.
#pragma once

#include "resources/zlta_listprint.h"

namespace zlta009 {

constexpr const char* kModule = "zlta$zlta009";
constexpr const char* kReport = "P1$REPORT";

using namespace zltaprint;
constexpr int ADDEDTITLE = THIRDTITLE, ADDED = THIRD;

}  // namespace zlta009
