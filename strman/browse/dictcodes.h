// The dictionary and the language codes of the string manager:
// BrowseDictFile lists the dictionary's records of one language at a time
// (the language chosen in a toolbar entry that completes from the language
// codes), UpdateDictFile is the form for one record; BrowseCODES lists the
// language codes (and lets another procedure pick one), UpdateCodes is the
// form for one code, which it keeps in lower case.
#pragma once

namespace zl {

// The browses: request in the thread's global request (view only without
// the update buttons; BrowseCODES with SelectRecord picks a code, left in
// the CODES record buffer with the response RequestCompleted).
void BrowseDictFile();
void BrowseCODES();
// The forms over the DICTFILE and CODES record buffers (request in the
// thread's global request, response in its global response).
void UpdateDictFile();
void UpdateCodes();

}  // namespace zl
