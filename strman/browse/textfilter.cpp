// TextFilter (textfilter.h).
#include "strman/browse/textfilter.h"

#include "platform/classlib/levels.h"
#include "platform/core/text.h"
#include "platform/files/expr.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/props.h"
#include "platform/ui/window.h"
#include "strman/util/filterwindow.h"

namespace zl {

namespace {
// The id of this filter among the browse's filters; FilterFor matches it case-insensitively and
// hands back the expression in force for it.
constexpr const char* kId = "VedUShow";
}

void TextFilter::Init(cl::WindowManager& wm, cl::BrowseClass& browse, int button, int list, std::string offCaption,
                      std::string expression, Translate translate) {
  wm_ = &wm;
  browse_ = &browse;
  button_ = button;
  list_ = list;
  expression_ = std::move(expression);
  translate_ = std::move(translate);
  if (wm.Win) {
    wm.Win->setProp(button, rt::prop::Text, translate_(offCaption));
    wm.Win->setProp(button, rt::prop::Icon, "~FilterOff.ico");
  }
}

void TextFilter::Bind() {
  rt::bind("Loc:Filter", &LocFilter);
  rt::bind("Loc:FilterString", &LocFilterString);
  bound_ = true;
}

void TextFilter::Kill() {
  if (!bound_) return;
  rt::unbind("Loc:Filter");
  rt::unbind("Loc:FilterString");
  bound_ = false;
}

// Checked in order: under kId, the expression in force; another filter equal to it
// (case-insensitive) yields nothing, so it is not applied twice; a blank text yields the
// expression alone. For example, text "A=1" with "E" in force gives "(E) AND (A=1)", and with
// nothing in force "A=1" passes as it is.
std::string TextFilter::FilterFor(const std::string& text, const std::string& id) const {
  if (rt::upper(id) == rt::upper(kId)) return rt::clip(LocFilterString);
  if (rt::upper(text) == rt::upper(LocFilterString)) return {};
  if (rt::isBlank(text)) return LocFilterString;
  if (!LocFilterString.empty()) return "(" + LocFilterString + ") AND (" + rt::clip(text) + ")";
  return text;
}

// If the user leaves the text blank, the filter stays off and the browse is not reset.
void TextFilter::TakeButton() {
  wm_->Update();
  if (!on_) {
    UT_FILTERWINDOW(LocFilter);
    if (rt::isBlank(LocFilter)) return;
    switchOn();
    wm_->Reset(true);
  } else {
    switchOff();
    wm_->Reset(true);
  }
}

// Keyed on the typed text, not on on_: any completed add or change while a text is present drops
// the filter.
void TextFilter::TakeUpdated(int response) {
  wm_->Update();
  if (response == cl::RequestCompleted && !rt::isBlank(LocFilter)) {
    switchOff();
    wm_->Reset(true);
  }
  wm_->Reset(true);
}

void TextFilter::switchOn() {
  on_ = true;
  if (wm_->Win) {
    wm_->Win->setProp(button_, rt::prop::Text, translate_("&Filter On"));
    wm_->Win->setProp(button_, rt::prop::Icon, "~Filter.ico");
  }
  // Set before SetFilter: the browse's SetFilter goes through FilterFor, which returns this string
  // for kId.
  LocFilterString = expression_;
  browse_->SetFilter(LocFilterString, kId);
  browse_->ApplyFilter();
  wm_->Reset(true);
  if (browse_->Records() == 0) {
    rt::message(translate_("No Records match:") + " " + rt::clip(LocFilter), translate_("No Records"),
                rt::icon::Exclamation, rt::button::OK);
    switchOff();
    wm_->Reset(true);  // the full list again
    if (wm_->Win) wm_->Win->select(list_);
  }
}

void TextFilter::switchOff() {
  on_ = false;
  LocFilter.clear();
  if (wm_->Win) {
    wm_->Win->setProp(button_, rt::prop::Text, translate_("&Filter Off"));
    wm_->Win->setProp(button_, rt::prop::Icon, "~FilterOff.ico");
  }
  // Cleared first, so that FilterFor hands the browse an empty filter under kId.
  LocFilterString.clear();
  browse_->SetFilter("", kId);
  browse_->ApplyFilter();
}

}  // namespace zl
