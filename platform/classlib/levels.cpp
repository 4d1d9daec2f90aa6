// The per-thread global request, response and VCR request.
#include "platform/classlib/levels.h"

namespace cl {

namespace {
thread_local int tl_request = 0;
thread_local int tl_response = 0;
thread_local int tl_vcr = 0;
}  // namespace

int& globalRequest() { return tl_request; }
int& globalResponse() { return tl_response; }
int& vcrRequest() { return tl_vcr; }

}  // namespace cl
