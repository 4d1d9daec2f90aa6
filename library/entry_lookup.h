// Entry-field lookup: completes an entry of a form or browse from the values
// of a key of another file while the user types, steps through the key values
// with Up and Down, opens a lookup browse (supplied by a derived class) from a
// button, Alt+Down or a double click, and copies fields of the found record
// into fields of the form. It is a window component: the window manager hands
// it every event, reset and its alert set-up.
//
// LUPAIRSCT is the list of (lookup field, form field) pairs a lookup copies.
//
// Positioning: the key is sought at, after or before a value through the
// view's own positions, never by bending the key field's bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/classlib/filemanager.h"
#include "platform/classlib/windowcomponent.h"
#include "platform/classlib/windowmanager.h"
#include "platform/files/file.h"
#include "platform/files/view.h"
#include "platform/ui/anyref.h"

namespace zl {

class LUPAIRSCT {
 public:
  struct Entry {
    rt::AnyRef LEFT;   // the lookup file's field
    rt::AnyRef RIGHT;  // the form's field, or for a display item its saved copy
    bool DISABLEONEDIT = false;
    std::shared_ptr<std::string> saved;  // the copy a display item keeps
  };

  virtual ~LUPAIRSCT() = default;
  void INIT();
  void KILL();
  virtual void ADDPAIR(rt::AnyRef left, rt::AnyRef right, bool disableOnEdit);
  void ADDITEM(rt::AnyRef field, bool disableOnEdit);
  void CLEARLEFT();
  void CLEARRIGHT(int request);
  void ASSIGNLEFTTORIGHT(int request);
  void ASSIGNRIGHTTOLEFT();

  std::unique_ptr<std::vector<Entry>> LIST;
};

// Flag bits of VQLOOKUPCT::FLAGS.
namespace luflag {
constexpr std::uint32_t NotRequired = 0x1;
constexpr std::uint32_t PopupOnError = 0x2;
constexpr std::uint32_t Beep0 = 0x10, Beep16 = 0x20, Beep32 = 0x40, Beep48 = 0x80, Beep64 = 0x100;
constexpr std::uint32_t AlwaysReseek = 0x200;
constexpr std::uint32_t ClearOnInsert = 0x800;
constexpr std::uint32_t ResetOnAccept = 0x1000;
constexpr std::uint32_t ResetOnKey = 0x2000;
constexpr std::uint32_t DisplayDisableOnEdit = 0x4000;
constexpr std::uint32_t DropDown = 0x8000;
}  // namespace luflag

class VQLOOKUPCT : public cl::WindowComponent {
 public:
  // The lookup field is a field of the lookup file's record buffer, named as
  // the file knows it ("COD:KCODE"); the key's first component.
  struct Args {
    cl::WindowManager* wm = nullptr;
    rt::AnyRef screenField;  // may be absent
    std::string lookupField;
    rt::View* view = nullptr;
    cl::FileManager* lookupMgr = nullptr;
    rt::Key* lookupKey = nullptr;
    rt::AnyRef lookupId;  // identifier of the lookup file (omittable)
    rt::AnyRef formId;    // identifier on the form (omittable)
    rt::Key* idKey = nullptr;
    std::optional<std::string> filter;
    std::optional<std::uint32_t> flags;
    int buttonFeq = 0;
    int feq = 0;
  };

  ~VQLOOKUPCT() override = default;

  void INIT(const Args& a);
  void KILL();
  void ADDDISPLAY(rt::AnyRef left, bool disableOnEdit);
  void ADDDISPLAY(rt::AnyRef left, rt::AnyRef right, bool disableOnEdit);

  // ---- WindowComponent ----
  void Kill() override { KILL(); }
  void Reset(bool force) override { RESET(force); }
  bool ResetRequired() override {
    RESET(false);
    return false;
  }
  void SetAlerts() override { SETALERTS(); }
  int TakeEvent() override {
    TAKEEVENT();
    return 0;
  }

  // ---- virtual methods ----
  virtual void SETALERTS();
  virtual int TAKEEVENT();
  virtual int TAKEBTNFIELDEVENT();
  virtual void SETFLAGS(std::uint32_t flags);
  virtual void OPEN();
  virtual int TAKEFIELDEVENT();
  virtual bool TAKEKEY();
  virtual int TAKEACCEPTED();
  virtual void TAKEBTNACCEPTED();
  virtual int CALLLOOKUP() { return 0; }
  virtual void BEFORELOOKUP() {}
  virtual void AFTERLOOKUP() {}
  virtual void ASSIGNRECORD(int mode);
  virtual void PRIMERECORD();
  virtual void RESET(bool force);
  virtual void SETFILTER(const std::string& filter);
  virtual void TAKEDOWNKEY();
  virtual void TAKEUPKEY();
  virtual void TAKEENTRYERROR();
  virtual void TAKEMOUSELEFT() { SPACES = 0; }
  virtual void TAKEMOUSELEFT2();
  virtual void SETSELECTS();
  virtual void SETFILE();
  virtual void AFTERCURRENT();
  virtual void BEFORECURRENT();
  virtual void TAKECHARACTER();
  virtual std::string LOOKUPVERSION() { return "5.5 001"; }
  virtual void SELECT(int control, int start, int end);

  // ---- state ----
  int FEQ = 0;
  int BUTTONFEQ = 0;
  rt::AnyRef SCREENFIELD;
  std::string LOOKUPFIELD;
  rt::View* LOOKUPVIEW = nullptr;
  std::string LOOKUPFILTER;
  cl::FileManager* LOOKUPMGR = nullptr;
  rt::Key* LOOKUPKEY = nullptr;
  cl::WindowManager* WM = nullptr;
  std::unique_ptr<LUPAIRSCT> PC;
  rt::Key* IDKEY = nullptr;
  bool HASFOCUS = false;
  int BEEPCHOICE = 0;
  bool ISBEEP = false;
  bool INITIALIZED = false;
  bool POPUPONERROR = false;
  bool FILEISSET = false;
  std::uint32_t FLAGS = 0;
  std::string LASTENTRY;
  bool ISREQUIRED = false;
  bool ISERROR = false;
  bool STUFFSYSID = false;
  // Caret position and typed blanks are plain ints, kept within the text's
  // bounds: a byte that wraps below zero would select nonsense.
  int CURSORPOS = 0;
  std::string LOCATOR;
  bool MIDWORD = false;
  bool ATEND = false;
  std::string FILEPOSITION;
  std::string SAVNAMETOFIND;
  int SPACES = 0;

 protected:
  // Where SETFILE puts the view, for the NEXT or PREVIOUS that follows.
  enum class Seek { AtOrAfter, After, Before, Ends };
  void setFile(Seek how);
  rt::File& lookupFile() const;
  std::string lookupValue() const;
  void setLookupValue(const std::string& v);
  bool hasScreenField() const { return SCREENFIELD.present(); }
  std::string formValue() const { return SCREENFIELD.get(); }
  void setFormValue(const std::string& v) { SCREENFIELD.set(v); }
  int request() const { return WM ? WM->Request : 0; }
  rt::Window* win() const { return WM ? WM->Win : nullptr; }
  int selStart() const;
  void redisplay();
  void beep();
  void postToButton();
  bool fetchById();
  // The filter's value for the lookup file's current record.
  std::string evaluateFilter();

 private:
  Seek seek_ = Seek::AtOrAfter;
};

}  // namespace zl
