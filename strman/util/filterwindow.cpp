// UT_FILTERWINDOW (filterwindow.h).
#include "strman/util/filterwindow.h"

#include "platform/core/text.h"
#include "platform/ui/window.h"
#include "resources/zlsmu_windows.h"
#include "strman/util/context.h"

namespace zl {

void UT_FILTERWINDOW(std::string& text) {
  namespace F = zlsmures::FILTER;
  // Only the first 20 characters go into the field; an empty text gives an empty field.
  std::string typed = text.substr(0, std::min<std::size_t>(text.size(), 20));
  bool ok = false;
  {
    // The response is read inside this block, before KeepGlobals gives the caller back its own
    // request and response.
    KeepGlobals keep;
    UtilDialog d("UT:FILTERWINDOW", zlsmures::kFilterWindow, F::OK, F::CANCEL);
    d.bind = [&](rt::Window& w) { w.bind(F::TEXT, typed); };
    d.Run();
    ok = cl::globalResponse() == cl::RequestCompleted;
  }
  text = ok ? rt::clip(typed.substr(0, std::min<std::size_t>(typed.size(), 20))) : std::string();
}

}  // namespace zl
