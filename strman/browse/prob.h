// The projects browse ProB: the list of projects, their form (UT_PROF) and
// every action on the highlighted project: building its language file,
// browsing it (here or on a thread of its own), copying it for a new
// language, rebuilding its keys and the default picture settings.
#pragma once

namespace zl {

void ProB();

}  // namespace zl
