// The free-text filter button that the projects, file-list, language-file and
// dictionary browses share: the user types a text (UT_FILTERWINDOW) and the
// browse keeps the rows whose fields, joined and upper-cased, contain it.
//
// The filter lives in the browse's filters under the id "VedUShow"; every
// other filter the procedure sets is combined with it (FilterFor). A
// completed add or edit drops it, a cancelled one keeps it. Whether the
// filter is on is kept here, not read back from the button's caption, so
// translations of the two captions cannot confuse it.
#pragma once

#include <functional>
#include <string>

#include "platform/classlib/browse.h"
#include "platform/classlib/windowmanager.h"

namespace zl {

class TextFilter {
 public:
  using Translate = std::function<std::string(const std::string&)>;
  // `expression` is the browse's filter over LOC:Filter; `offCaption` the
  // button's caption at start; `list` the control selected after "No Records".
  void Init(cl::WindowManager& wm, cl::BrowseClass& browse, int button, int list, std::string offCaption,
            std::string expression, Translate translate);
  // BINDs "Loc:Filter" and "Loc:FilterString" on the calling thread; Kill unbinds them.
  void Bind();
  void Kill();

  // The filter a procedure's SetFilter passes on for `text` under `id`.
  std::string FilterFor(const std::string& text, const std::string& id) const;
  // The button was accepted (after the window manager's handling).
  void TakeButton();
  // The insert or change button was accepted and the update procedure gave `response`.
  void TakeUpdated(int response);
  bool On() const { return on_; }

  std::string LocFilter;        // the user's text (20 characters)
  std::string LocFilterString;  // the expression in force

 private:
  void switchOn();
  void switchOff();
  cl::WindowManager* wm_ = nullptr;
  cl::BrowseClass* browse_ = nullptr;
  int button_ = 0, list_ = 0;
  std::string expression_;
  Translate translate_;
  bool on_ = false;
  bool bound_ = false;
};

// A browse whose filters go through a TextFilter.
class TextFilteredBrowse : public cl::BrowseClass {
 public:
  TextFilter* TextFilterOf = nullptr;
  void SetFilter(std::string expression, std::string id = std::string()) override {
    if (TextFilterOf) expression = TextFilterOf->FilterFor(expression, id);
    BrowseClass::SetFilter(std::move(expression), std::move(id));
  }
};

}  // namespace zl
