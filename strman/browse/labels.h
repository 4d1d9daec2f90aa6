// The labels browse and its form: BrowseLabels lists the LABELS records (the
// extra or removed keywords of the source import) by label, UpdateLabels
// adds, changes or deletes one.
#pragma once

namespace zl {

// The browse (request in the thread's global request; view only without
// the update buttons).
void BrowseLabels();
// The form over the LABELS record buffer (request in the thread's global
// request, response in its global response).
void UpdateLabels();

}  // namespace zl
