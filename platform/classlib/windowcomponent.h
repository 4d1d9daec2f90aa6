// WindowComponent: what a window manager asks of the parts it carries
// (browses, lookups, resizers, toolbars): each takes every event after the
// manager, resets and updates with it, and is killed with it.
#pragma once

namespace cl {

class WindowComponent {
 public:
  virtual ~WindowComponent() = default;
  virtual void Kill() {}
  // Bring the display up to date with the data (force: even if nothing changed).
  virtual void Reset(bool /*force*/) {}
  // True when something changed that needs the window manager to reset.
  virtual bool ResetRequired() { return false; }
  // Alert the keys the component handles.
  virtual void SetAlerts() {}
  // Every event of the window, after the manager's own handling. A non-zero
  // level ends the event's handling (Fatal ends the window, Notify skips the
  // event's default handling).
  virtual int TakeEvent() { return 0; }
  // Screen to data.
  virtual void Update() {}
  // Data to screen.
  virtual void UpdateWindow() {}
};

}  // namespace cl
