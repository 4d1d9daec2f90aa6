// Every kind of control the screen shows, each in one place: how its widget
// is made, wired to the user's actions and brought up to date from the
// window's copy, how the test driver's user works it, and how it is checked
// against the model. Adding or mending a kind touches its class in
// controlkinds.cpp; what all controls share (visibility, enabling, tips,
// fonts and colours, places) stays with the window.
#pragma once

#include <QString>

#include <functional>
#include <ostream>
#include <string>

#include "platform/qt/snapshot.h"
#include "platform/ui/driver.h"

class QWidget;

namespace rt::qt {

class GuiWindow;

// What a check of the screen against the model finds about one control,
// written as "<where>what; ".
class Findings {
 public:
  Findings(std::ostream& out, std::string where) : out_(out), where_(std::move(where)) {}
  // A finding: `what` follows the control's name.
  std::ostream& note() { return out_ << where_; }
  void differs(const QString& shows, const QString& model);
  // A control that takes typing shows the model's text without the field's
  // trailing blanks (or, where a person typed them, with them).
  void differsTyped(const QString& shows, const ControlShot& c);

 private:
  std::ostream& out_;
  std::string where_;
};

class ControlKind {
 public:
  using Input = DriverScreen::Input;
  using Op = DriverScreen::Op;
  // Throws unless the widget is there and can be used (the driver's check).
  using Need = std::function<void(QWidget*)>;

  virtual ~ControlKind() = default;
  // The control's widget on `host`; nullptr when the kind shows nothing there.
  virtual QWidget* make(GuiWindow& win, const ControlShot& c, QWidget* host) const = 0;
  // Connects a new widget to the user's actions.
  virtual void wire(GuiWindow& /*win*/, const ControlShot& /*c*/, QWidget* /*w*/) const {}
  // Brings the widget up to date with the control's copy (`old`: the last
  // one, nullptr for a new widget), its signals blocked.
  virtual void apply(GuiWindow& /*win*/, const ControlShot& /*c*/, const ControlShot* /*old*/, QWidget* /*w*/) const {}
  // The driver's user does `in` on the widget the kind's own way: true when
  // done; false when the kind has no way of its own for it (the window then
  // hands it to the model as it is).
  virtual bool drive(GuiWindow& /*win*/, QWidget* /*w*/, const Input& /*in*/, const Need& /*need*/) const {
    return false;
  }
  // Notes where the widget shows other than the control's copy.
  virtual void compare(const GuiWindow& /*win*/, const WindowShot& /*s*/, const ControlShot& /*c*/, QWidget* /*w*/,
                       Findings& /*out*/) const {}
};

// The kind of a control type; nullptr for those with no widget of their own
// (boxes, panels; menus and their items are the window's). A kind's make()
// may also give none (an image naming no picture of the program's).
const ControlKind* controlKind(int type);

}  // namespace rt::qt
