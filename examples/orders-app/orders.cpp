// The order-entry example's program (orders.h): its start-up over the
// translation library, its four procedures and its shut-down.
#include "orders.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "library/adapters.h"
#include "library/control_property_editor.h"
#include "library/file_lock_set.h"
#include "library/language_chooser.h"
#include "library/locale_picture_engine.h"
#include "library/picture_aware_engines.h"
#include "library/procedure_controller.h"
#include "library/translation_files.h"
#include "orderwindows.h"
#include "platform/classlib/procedure.h"
#include "platform/core/codepage.h"
#include "platform/core/date.h"
#include "platform/core/errors.h"
#include "platform/core/paths.h"
#include "platform/core/picture.h"
#include "platform/core/text.h"
#include "platform/files/file.h"
#include "platform/os/locale.h"
#include "platform/os/locale_table.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/props.h"
#include "platform/ui/resources.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"

namespace orders {

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kEnglish = 0x0409;
constexpr const char* kSourceLanguage = "enu";

// ---- the customers' data file ---------------------------------------------------

}  // namespace

rt::FileDecl CustomerFileDecl() {
  rt::FileDecl d;
  d.label = "CUSTOMER";
  d.prefix = "CUS";
  d.recordSize = 90;
  d.fields = {{"NUMBER", rt::FieldType::Long, 0, 4},     {"NAME", rt::FieldType::String, 4, 40},
              {"CITY", rt::FieldType::String, 44, 30},   {"BALANCE", rt::FieldType::Real, 74, 8},
              {"LASTORDER", rt::FieldType::Long, 82, 4}, {"KIND", rt::FieldType::Long, 86, 4}};
  d.keys = {{"NUMBERKEY", {"NUMBER"}}};
  d.create = true;
  return d;
}

rt::FileDecl InvoiceFileDecl() {
  rt::FileDecl d;
  d.label = "INVOICE";
  d.prefix = "INV";
  d.recordSize = 16;
  d.fields = {{"NUMBER", rt::FieldType::Long, 0, 4},
              {"CUSTOMER", rt::FieldType::Long, 4, 4},
              {"AMOUNT", rt::FieldType::Real, 8, 8}};
  d.keys = {{"NUMBERKEY", {"NUMBER"}}, {"CUSTOMERKEY", {"CUSTOMER"}, true}};
  d.create = true;
  return d;
}

namespace {

struct Customer {
  long number = 0;
  std::string name, city;
  double balance = 0;
  long lastOrder = 0;
  long kind = 1;
};

// ---- the per-procedure controller over the typed engine -------------------------

// A control's own value from the control file wins; every other text goes
// through the typed engine of the chosen language, which knows each text's
// entry type and hot key (the controller's own fallback is a string engine).
// A window translated a second time (after the property editor saved) is put
// back to its source texts first, so that nothing is translated twice.
class Controller : public zl::ZLCTLCT {
 public:
  zl::ZLTYPPICCT* typed = nullptr;

  void TRANSLATE(rt::Window& w) override {
    if (translated_.count(&w)) restoreSource(w);
    translated_.insert(&w);
    ZLCTLCT::TRANSLATE(w);
  }
  void forget(rt::Window& w) { translated_.erase(&w); }

  std::string TRANSLATETITLE(rt::Window& w) override {
    if (GETPROPERTY(0, rt::prop::Text, 0)) return foundValue();
    return typed ? typed->TRANSLATETITLE(w) : w.title();
  }

  void TRANSLATEPROPERTY(rt::Window& w, int feq, int property) override {
    if (property == rt::prop::Xpos || property == rt::prop::Width) return ZLCTLCT::TRANSLATEPROPERTY(w, feq, property);
    if (property == rt::prop::Format) {
      if (typed) typed->TRANSLATEPROPERTY(w, feq, property);
      TRANSLATEFORMAT(w, feq);  // the columns' own values
      return;
    }
    if (GETPROPERTY(feq, property, 0)) {
      if (w.prop(feq, property) != foundValue()) w.setProp(feq, property, foundValue());
      return;
    }
    if (typed) typed->TRANSLATEPROPERTY(w, feq, property);
  }

 private:
  void restoreSource(rt::Window& w) {
    ProcRow* p = findProc(GETPROCNAME());
    if (!p) return;
    for (const DefaultRow& d : p->DEFAULTQ) {
      if (d.INDEX != 0 || d.SOURCE.size() >= 255) continue;  // column parts come back with their format
      if (d.FEQ == 0)
        w.setTitle(d.SOURCE);
      else if (w.has(d.FEQ))
        w.setProp(d.FEQ, d.PROPERTY, d.SOURCE);
    }
  }
  std::set<const rt::Window*> translated_;
};

// The class library's translator: windows through the controller, texts set
// at run time through the typed engine.
class Translator : public cl::TranslatorClass {
 public:
  Controller* controller = nullptr;
  zl::ZLTYPPICCT* engine = nullptr;
  void TranslateWindow(rt::Window& w) override { controller->TRANSLATE(w); }
  std::string TranslateString(const std::string& text) override {
    return engine && !engine->OFFFLAG ? rt::clip(engine->TRANSLATESTRING(text)) : text;
  }
};

// The start-up language chooser: English has no file, so choosing it loads
// nothing (the engine stays off); every other language loads its file.
class Chooser : public zl::ZLINITPICCT {
 public:
  zl::ZLINITLANGUAGE chosen;
  bool picked = false;
  std::uint8_t TAKECOMPLETED() override {
    chosen = STRQ->buffer;
    picked = true;
    if (rt::isBlank(chosen.FILE)) {
      SAVEDEFAULT();
      if (ZLPIC) ZLPIC->SETLOCALE(chosen.LOCALEID, 0);
      return 0;
    }
    return ZLINITPICCT::TAKECOMPLETED();
  }
};

struct Program {
  Options options;
  rt::OsPath dataFolder;
  zl::ZLPICCT pictures;
  zl::ZLTYPPICCT engine;
  zl::VQTYPPICERRORCLASS errors;
  Controller controller;
  Translator translator;
  zl::ZLCTLEDITCT editor;
  Chooser chooser;
  cl::ProgramManagers managers;
  Language language;  // the one chosen
  rt::File customers{CustomerFileDecl()};
  rt::File invoices{InvoiceFileDecl()};
  // The data files' names as the error manager's messages show them (code
  // page).
  std::string customerFile, invoiceFile;
};

Program* g_program = nullptr;
std::string g_chosen = kSourceLanguage;

Program& program() { return *g_program; }

// ---- the translated dialog hooks ---------------------------------------------

// Each shows the runtime's own box or dialog with its texts translated by
// the program's engine (which takes its hook away around the call); with the
// program gone, the runtime's box as it is.
long hookMessage(const std::string& text, const rt::Opt& caption, const rt::Opt& icon, const std::string& buttons,
                 long defaultButton, long style) {
  if (!g_program) return rt::rawMessage(text, caption, icon, buttons, defaultButton, style);
  return program().engine.TMESSAGE(text, caption, icon, buttons, defaultButton, style);
}
void hookStop(const rt::Opt& text) {
  if (!g_program) return rt::rawStop(text);
  program().engine.TSTOP(text);
}
void hookHalt(long code, const rt::Opt& text) {
  if (g_program) program().engine.THALT(code, text);
  rt::rawHalt(code, text);
}
long hookColor(const rt::Opt& title, rt::AnyRef colour, long flag) {
  if (!g_program) return rt::rawColorDialog(title, colour, flag);
  return program().engine.TCOLORDIALOG(title, colour, flag);
}
bool hookFile(const rt::Opt& title, rt::AnyRef file, const rt::Opt& extensions, long flag) {
  if (!g_program) return rt::rawFileDialog(title, file, extensions, flag);
  return program().engine.TFILEDIALOG(title, file, extensions, flag);
}
long hookFont(const rt::Opt& title, rt::AnyRef typeface, rt::AnyRef size, rt::AnyRef colour, rt::AnyRef style,
              rt::AnyRef charset, long flag) {
  if (!g_program) return rt::rawFontDialog(title, typeface, size, colour, style, charset, flag);
  return program().engine.TFONTDIALOG(title, typeface, size, colour, style, charset, flag);
}
bool hookPrinter(const rt::Opt& title, long flag) {
  if (!g_program) return rt::rawPrinterDialog(title, flag);
  return program().engine.TPRINTERDIALOG(title, flag);
}

// A picture of the sources in the chosen locale's form.
std::string localPicture(const std::string& picture) {
  Program& p = program();
  return p.language.file.empty() ? picture : p.pictures.TRANSLATEPICTURE(picture);
}

// ---- the customers ---------------------------------------------------------------

// The invoices file, made with an open invoice of each first customer.
bool openInvoices() {
  Program& p = program();
  if (p.invoices.isOpen()) return true;
  if (p.invoices.open(rt::ReadWrite | rt::DenyNone)) return true;
  if (rt::errorCode() != rt::FileNotFoundErr) return false;
  if (!p.invoices.createIfAbsent() || !p.invoices.open(rt::ReadWrite | rt::DenyNone)) return false;
  for (long n = 1; n <= 4; ++n) {
    p.invoices.clear();
    p.invoices.setNumber("NUMBER", static_cast<double>(5000 + n));
    p.invoices.setNumber("CUSTOMER", static_cast<double>(1000 + n));
    p.invoices.setNumber("AMOUNT", 100.0 * static_cast<double>(n));
    if (!p.invoices.add()) return false;
  }
  return true;
}

bool openCustomers() {
  Program& p = program();
  if (!openInvoices()) return false;
  if (p.customers.isOpen()) return true;
  if (p.customers.open(rt::ReadWrite | rt::DenyNone)) return true;
  if (rt::errorCode() != rt::FileNotFoundErr) return false;
  if (!p.customers.createIfAbsent() || !p.customers.open(rt::ReadWrite | rt::DenyNone)) return false;
  // A new file gets the sales office's first customers.
  const Customer seed[] = {{1001, "Dupont & Fils", "Lyon", 1234.5, 80000, 2},
                           {1002, "\xC9mile Garnier", "Saint-\xC9tienne", -87.25, 80120, 1},
                           {1003, "M\xFCller Holz GmbH", "K\xF6ln", 20450, 79800, 2},
                           {1004,
                            "Ana Mar\xED"
                            "a Ortega",
                            "C\xE1"
                            "diz",
                            0, 80200, 1}};
  for (const Customer& c : seed) {
    p.customers.clear();
    p.customers.setNumber("NUMBER", static_cast<double>(c.number));
    p.customers.setText("NAME", c.name);
    p.customers.setText("CITY", c.city);
    p.customers.setNumber("BALANCE", c.balance);
    p.customers.setNumber("LASTORDER", static_cast<double>(c.lastOrder));
    p.customers.setNumber("KIND", static_cast<double>(c.kind));
    if (!p.customers.add()) return false;
  }
  return true;
}

std::vector<Customer> readCustomers() {
  std::vector<Customer> out;
  Program& p = program();
  if (!openCustomers()) return out;
  p.customers.set(p.customers.key("NUMBERKEY"));
  while (p.customers.next())
    out.push_back({static_cast<long>(p.customers.number("NUMBER")), rt::clip(p.customers.text("NAME")),
                   rt::clip(p.customers.text("CITY")), p.customers.number("BALANCE"),
                   static_cast<long>(p.customers.number("LASTORDER")), static_cast<long>(p.customers.number("KIND"))});
  return out;
}

// ---- the procedures ------------------------------------------------------------------

// What every window of the program does: its controls registered with the
// controller by their equates (so the property editor and the control file
// know them), translated as it opens, the property editor on its menu when
// asked for.
class OrdersWindow : public cl::ProcedureWindow<cl::WindowManager> {
 public:
  OrdersWindow(const char* name) : ProcedureWindow(program().managers, name), resource_(name) {}

 protected:
  // Builds and opens the window; false when it cannot be built.
  bool openWindow() {
    Program& p = program();
    p.controller.INITPROCEDURE();
    procedureStarted_ = true;
    for (const Equate& e : equatesOf(resource_)) p.controller.ADDEQUATE(name_, e.feq, std::string(e.label));
    window_ = rt::createWindow(kModule, resource_);
    if (!window_) return false;
    Win = window_.get();
    if (p.options.editControls) editItem_ = addEditorMenu(*Win);
    Win->open();
    return true;
  }

  void CloseFiles() override {
    Program& p = program();
    if (window_) p.controller.forget(*window_);
    if (procedureStarted_) p.controller.KILLPROCEDURE();
  }

  int TakeAccepted() override {
    if (editItem_ && rt::field() == editItem_) {
      Program& p = program();
      p.editor.EDITPROPS(*Win, p.language.code, 0);
    }
    return ProcedureWindow::TakeAccepted();
  }

  std::unique_ptr<rt::Window> window_;
  std::string resource_;
  int editItem_ = 0;
  bool procedureStarted_ = false;
};

class UpdateCustomer : public OrdersWindow {
 public:
  explicit UpdateCustomer(Customer& c) : OrdersWindow(kUpdate), c_(c) {}

 protected:
  int Setup() override {
    name_ = c_.name;
    city_ = c_.city;
    limit_ = c_.balance;
    since_ = c_.lastOrder;
    kind_ = c_.kind;
    if (!openWindow()) return cl::Level::Fatal;
    using namespace UPDATE;
    Win->bind(NAME, rt::AnyRef(name_));
    Win->bind(CITY, rt::AnyRef(city_));
    Win->bind(LIMIT, rt::AnyRef(limit_));
    Win->bind(SINCE, rt::AnyRef(since_));
    Win->bind(KIND, rt::AnyRef(kind_));
    Win->display();
    return cl::Level::Benign;
  }

  int TakeAccepted() override {
    using namespace UPDATE;
    switch (rt::field()) {
      case OK:
        Win->update();
        if (rt::isBlank(name_)) {
          rt::message(msg::NoName.text, std::string(msg::NoName.caption), std::string(rt::icon::Exclamation));
          Win->select(NAME);
          return cl::Level::Notify;
        }
        c_.name = rt::clip(name_);
        c_.city = rt::clip(city_);
        c_.balance = limit_;
        c_.lastOrder = since_;
        c_.kind = kind_;
        saved = true;
        Win->post(rt::ev::CloseWindow);
        break;
      case CANCEL: Win->post(rt::ev::CloseWindow); break;
      default: break;
    }
    return OrdersWindow::TakeAccepted();
  }

 public:
  bool saved = false;

 private:
  Customer& c_;
  std::string name_, city_;
  double limit_ = 0;
  long since_ = 0, kind_ = 1;
};

class BrowseCustomers : public OrdersWindow {
 public:
  BrowseCustomers() : OrdersWindow(kBrowse) {}

 protected:
  int Setup() override {
    rows_ = readCustomers();
    if (!openWindow()) return cl::Level::Fatal;
    using namespace BROWSE;
    Win->bind(LOCATOR, rt::AnyRef(locator_));
    Win->setSource(BROWSE1, std::make_shared<rt::CallbackListSource>(
                                [this] { return static_cast<int>(rows_.size()); },
                                [this](int row, int field) { return cell(rows_[row - 1], field); }));
    if (!rows_.empty()) Win->setProp(BROWSE1, rt::prop::Selected, 1);
    return cl::Level::Benign;
  }

  int TakeAccepted() override {
    using namespace BROWSE;
    switch (rt::field()) {
      case DELETE:
        if (rt::message(msg::Delete.text, std::string(msg::Delete.caption), std::string(rt::icon::Question),
                        rt::button::Yes + rt::button::No, rt::button::No) == rt::button::Yes)
          deleteSelected();
        break;
      case INSERT: change(true); break;
      case CHANGE: change(false); break;
      case CLOSE: Win->post(rt::ev::CloseWindow); break;
      default: break;
    }
    return OrdersWindow::TakeAccepted();
  }

  int TakeFieldEvent() override {
    if (rt::field() == BROWSE::BROWSE1 && rt::event() == rt::ev::AlertKey && rt::keycode() == rt::key::MouseLeft2)
      change(false);
    return OrdersWindow::TakeFieldEvent();
  }

 private:
  // A field of the list's row as the runtime holds it: the list shows it
  // through its column's picture (in the chosen locale's form once the
  // window is translated).
  static std::string cell(const Customer& c, int field) {
    switch (field) {
      case 1: return std::to_string(c.number);
      case 2: return c.name;
      case 3: return c.city;
      case 4: {
        char text[64];
        std::snprintf(text, sizeof text, "%.2f", c.balance);
        return text;
      }
      case 5: return std::to_string(c.lastOrder);
      default: return {};
    }
  }

  Customer* selected() {
    const int row = Win->choice(BROWSE::BROWSE1);
    return row >= 1 && static_cast<std::size_t>(row) <= rows_.size() ? &rows_[static_cast<std::size_t>(row - 1)]
                                                                     : nullptr;
  }

  // A customer goes with its open invoices: the two files are locked
  // together first (all or none), so that no other run of the program
  // changes either meanwhile and a deletion is never half done.
  void deleteSelected() {
    Customer* c = selected();
    if (!c) return;
    Program& p = program();
    zl::VQLOCKCT locks;
    locks.INIT(3);
    locks.ADDFILE(p.customers);
    locks.ADDFILE(p.invoices);
    if (locks.LOCKFILES() != 0) {
      Errors->ThrowFile(cl::Msg::DeleteFailed, p.customerFile);
      locks.KILL();
      return;
    }
    bool ok = true;
    p.invoices.clear();
    p.invoices.setNumber("CUSTOMER", static_cast<double>(c->number));
    rt::Key& byCustomer = p.invoices.key("CUSTOMERKEY");
    p.invoices.set(byCustomer, byCustomer);
    std::vector<long> numbers;
    while (p.invoices.next() && static_cast<long>(p.invoices.number("CUSTOMER")) == c->number)
      numbers.push_back(static_cast<long>(p.invoices.number("NUMBER")));
    for (long n : numbers) {
      p.invoices.clear();
      p.invoices.setNumber("NUMBER", static_cast<double>(n));
      ok = p.invoices.get(p.invoices.key("NUMBERKEY")) && p.invoices.deleteRecord() && ok;
    }
    p.customers.clear();
    p.customers.setNumber("NUMBER", static_cast<double>(c->number));
    ok = p.customers.get(p.customers.key("NUMBERKEY")) && p.customers.deleteRecord() && ok;
    if (!ok) Errors->ThrowFile(cl::Msg::DeleteFailed, p.customerFile);
    locks.KILL();
    rows_ = readCustomers();
    Win->display(BROWSE::BROWSE1);
  }

  void change(bool insert) {
    Customer c;
    if (insert) {
      c.number = rows_.empty() ? 1001 : rows_.back().number + 1;
      c.lastOrder = rt::today();
    } else if (Customer* s = selected()) {
      c = *s;
    } else {
      return;
    }
    UpdateCustomer form(c);
    form.Run();
    if (!form.saved) return;
    Program& p = program();
    zl::VQLOCKCT locks;
    locks.INIT(3);
    locks.ADDFILE(p.customers);
    if (locks.LOCKFILES() != 0) {
      Errors->ThrowFile(cl::Msg::PutFailed, p.customerFile);
      locks.KILL();
      return;
    }
    p.customers.clear();
    p.customers.setNumber("NUMBER", static_cast<double>(c.number));
    const bool exists = p.customers.get(p.customers.key("NUMBERKEY"));
    p.customers.setText("NAME", c.name);
    p.customers.setText("CITY", c.city);
    p.customers.setNumber("BALANCE", c.balance);
    p.customers.setNumber("LASTORDER", static_cast<double>(c.lastOrder));
    p.customers.setNumber("KIND", static_cast<double>(c.kind));
    if (!(exists ? p.customers.put() : p.customers.add()))
      Errors->ThrowFile(exists ? cl::Msg::PutFailed : cl::Msg::AddFailed, p.customerFile);
    locks.KILL();
    rows_ = readCustomers();
    Win->display(BROWSE::BROWSE1);
  }

  std::vector<Customer> rows_;
  std::string locator_;
};

class PrintInvoices : public OrdersWindow {
 public:
  PrintInvoices() : OrdersWindow(kPrint) {}

 protected:
  int Setup() override {
    if (!openWindow()) return cl::Level::Fatal;
    Win->bind(PRINT::PROGRESS, rt::AnyRef(progress_));
    return cl::Level::Benign;
  }

  int TakeWindowEvent() override {
    if (rt::event() == rt::ev::Timer) {
      progress_ += 10;
      Win->setProp(PRINT::STATUS, rt::prop::Text, "Printing invoice " + std::to_string(progress_ / 10) + " of 10");
      Win->display();
      if (progress_ >= 100) Win->post(rt::ev::CloseWindow);
    }
    return OrdersWindow::TakeWindowEvent();
  }

  int TakeAccepted() override {
    if (rt::field() == PRINT::CANCEL &&
        rt::message(msg::StopPrinting.text, std::string(msg::StopPrinting.caption), std::string(rt::icon::Question),
                    rt::button::Yes + rt::button::No, rt::button::No) == rt::button::Yes)
      Win->post(rt::ev::CloseWindow);
    return OrdersWindow::TakeAccepted();
  }

  int Kill() override {
    const int rv = OrdersWindow::Kill();
    rt::message(msg::Printed.text + std::to_string(progress_ / 10) + msg::PrintedEnd,
                std::string(msg::Printed.caption));
    return rv;
  }

 private:
  long progress_ = 0;
};

void startThread(std::function<void()> procedure) {
  rt::start(
      [procedure = std::move(procedure)] {
        cl::globalRequest() = 0;
        procedure();
      },
      25000);
}

class Main : public OrdersWindow {
 public:
  Main() : OrdersWindow(kFrame) {}

 protected:
  int Setup() override {
    if (!openWindow()) return cl::Level::Fatal;
    Win->setProp(0, rt::prop::StatusText, rt::format(static_cast<long long>(rt::today()), localPicture("@d6")), 2);
    return cl::Level::Benign;
  }

  int TakeAccepted() override {
    using namespace FRAME;
    switch (rt::field()) {
      case BROWSECUSTOMERS:
      case TBCUSTOMERS: startThread([] { BrowseCustomers().Run(); }); break;
      case PRINTINVOICES:
      case TBINVOICES: startThread([] { PrintInvoices().Run(); }); break;
      case ABOUT: rt::message(msg::About.text, std::string(msg::About.caption), std::string(rt::icon::Asterisk)); break;
      default: break;
    }
    return OrdersWindow::TakeAccepted();
  }
};

// ---- start-up --------------------------------------------------------------------------

// The language code's LCID and English name; 0 for a code no locale has.
std::uint32_t lcidOfCode(const std::string& code, std::string* name) {
  std::string upper = code;
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  for (rt::LCID l : rt::systemLocales(rt::LCID_SUPPORTED))
    if (rt::nlstable::abbrevLangName(l) == upper) {
      if (name) *name = rt::GetLocaleInfoA(l, rt::LOCALE_SENGLANGUAGE);
      return l;
    }
  return 0;
}

}  // namespace

rt::OsPath MissesFileOf(const rt::OsPath& languageFile) {
  fs::path p = languageFile.fs();
  return rt::OsPath(p.parent_path() / (p.stem().string() + ".missing" + p.extension().string()));
}

std::vector<Language> FindLanguages(const std::vector<rt::OsPath>& folders, std::vector<std::string>* refused) {
  std::vector<Language> found;
  auto refuse = [refused](const std::string& why) {
    if (refused) refused->push_back(why);
  };
  for (const rt::OsPath& folder : folders) {
    std::error_code ec;
    std::vector<fs::path> files;
    if (!fs::is_directory(folder.fs(), ec)) {
      refuse(folder.str() + ": no such folder");
      continue;
    }
    for (const auto& entry : fs::directory_iterator(folder.fs(), ec)) {
      std::string ext = entry.path().extension().string();
      for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      if (ext == ".typ" && entry.path().stem().extension().empty()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
      std::string code = f.stem().string();
      for (char& ch : code) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      Language l;
      l.code = code;
      l.file = rt::OsPath(f);
      l.lcid = code.size() == 3 ? lcidOfCode(code, &l.name) : 0;
      const std::string& shown = l.file.str();
      if (!l.lcid) {
        refuse(shown + ": not named by a Windows language code (such as fra.typ for French); left out");
        continue;
      }
      if (code == kSourceLanguage) {
        refuse(shown + ": English is the language of the program's own texts; left out");
        continue;
      }
      // The chooser and the engine take the file by its code page's name:
      // one the code page cannot hold would load another file, or none.
      if (rt::FileName ansi; !rt::fileNameOf(l.file, ansi) || ansi.ansi().size() > zl::ZLINITPICCT::FileWidth) {
        refuse(shown + ": a name the code page (" + ("Windows-" + std::to_string(rt::ansiCodePage())) +
               ") cannot hold, or longer than a language file's name may be; left out");
        continue;
      }
      if (std::any_of(found.begin(), found.end(), [&](const Language& x) { return x.code == l.code; })) continue;
      // Only a file the typed engine can load is offered.
      rt::File check(zl::typedFileDecl());
      check.setName(l.file);
      if (!check.open(rt::ReadOnly | rt::DenyNone)) {
        refuse(shown + ": not a language translation file (" + rt::errorText() + "); left out");
        continue;
      }
      check.close();
      found.push_back(l);
    }
  }
  std::sort(found.begin(), found.end(), [](const Language& a, const Language& b) { return a.name < b.name; });
  return found;
}

rt::OsPath DataFolder(const Options& options, std::string* why) {
  auto fail = [why](const std::string& reason) {
    if (why) *why = reason;
    return rt::OsPath();
  };
  // The environment's names are UTF-8, as argv's are.
  fs::path folder;
  if (!options.dataFolder.empty()) {
    folder = options.dataFolder.fs();
  } else if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) {
    folder = fs::path(x) / "zl" / "orders";
  } else if (const char* h = std::getenv("HOME"); h && *h) {
    folder = fs::path(h) / ".local" / "share" / "zl" / "orders";
  } else {
    return fail("neither XDG_DATA_HOME nor HOME is set");
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!fs::is_directory(folder, ec)) return fail(ec ? ec.message() : "not a folder");
  const fs::path absolute = fs::absolute(folder, ec);
  if (ec) return fail(ec.message());
  // The program works in it as its current folder and names its files to
  // the library from there, in the code page.
  if (rt::FileName ansi; !rt::fileNameOf(rt::OsPath(absolute), ansi))
    return fail("its name has a character the code page (" + ("Windows-" + std::to_string(rt::ansiCodePage())) +
                ") cannot hold");
  return rt::OsPath(absolute);
}

std::string ChosenLanguage() { return g_chosen; }

int RunOrders(const Options& options) {
  auto owned = std::make_unique<Program>();
  Program& p = *owned;
  g_program = &p;
  p.options = options;
  std::string why;
  p.dataFolder = DataFolder(options, &why);
  rt::FileName dataName;
  if (!p.dataFolder.empty() && (!rt::fileNameOf(p.dataFolder, dataName) || !rt::setPath(dataName)))
    why = rt::errorText();
  if (!why.empty()) {
    std::cerr << "orders-app: no data folder ("
              << (options.dataFolder.empty() ? "~/.local/share/zl/orders" : options.dataFolder.str())
              << ") could be made: " << why << "\n";
    g_program = nullptr;
    return 2;
  }
  const rt::OsPath customerFile(p.dataFolder.fs() / "CUSTOMER.tps"), invoiceFile(p.dataFolder.fs() / "INVOICE.tps");
  p.customers.setName(customerFile);
  p.invoices.setName(invoiceFile);
  p.customerFile = dataName.ansi() + "/CUSTOMER.tps";
  p.invoiceFile = dataName.ansi() + "/INVOICE.tps";

  std::vector<rt::OsPath> folders;
  if (options.besideProgram) folders.push_back(rt::OsPath(rt::programDir()));
  folders.insert(folders.end(), options.languageFolders.begin(), options.languageFolders.end());
  std::vector<std::string> refused;
  const std::vector<Language> languages = FindLanguages(folders, &refused);
  for (const std::string& why : refused) std::cerr << "orders-app: " << why << "\n";

  // The engines: a picture engine in the source's locale, the typed engine
  // (hot keys, the misses collected), its hooks on the runtime's boxes and
  // dialogs, and the error manager that translates through it.
  p.pictures.INIT(kEnglish, 0, 0);
  p.pictures.SETENTRYFLAGS(2);
  p.pictures.SETDISPLAYFLAGS(42);
  p.engine.INIT(std::nullopt, std::nullopt, zl::ZLSTRCT::FlagExport | zl::ZLSTRCT::FlagHotKey);
  p.engine.SETPICTURECLASS(p.pictures);

  // The language: asked for, or the default saved in orders.INI.
  // Without a default the program still runs: it asks each time.
  const rt::OsPath iniFile(rt::configDir() / "orders.INI");
  if (!p.chooser.INIT(p.engine, p.pictures, iniFile)) {
    std::cerr << "orders-app: " << iniFile.str() << ": " << rt::errorText()
              << " in the code page; the language chosen is not kept\n";
    p.chooser.INIT(p.engine, p.pictures);
  }
  auto add = [&p](const Language& l) {
    zl::ZLINITLANGUAGE row;
    row.LANGUAGE = l.name;
    row.SOURCELANG = kSourceLanguage;
    row.TARGETLANG = l.code;
    row.LOCALEID = l.lcid;
    p.chooser.ADDLANGUAGE(row, l.file);  // FindLanguages left out what the code page cannot hold
  };
  add({kSourceLanguage, "English", rt::OsPath(), kEnglish});
  for (const Language& l : languages) {
    // The misses of the run go beside the language file, not into it: the
    // translator merges them when ready (zlsm convert merge-typ).
    add(l);
  }
  p.language = {kSourceLanguage, "English", rt::OsPath(), kEnglish};
  if (languages.empty()) {
    p.engine.SETFLAGS(zl::ZLSTRCT::FlagOff);  // nothing to choose: the program's own texts
  } else {
    p.chooser.RUN();
    if (p.chooser.picked && !rt::isBlank(p.chooser.chosen.FILE)) {
      for (const Language& l : languages)
        if (l.code == rt::clip(p.chooser.chosen.TARGETLANG)) p.language = l;
      // Beside the language file, whose name the code page holds.
      p.engine.SETEXPORTFILE(MissesFileOf(p.language.file), std::nullopt);
    } else {
      // English, or the chooser closed without a choice.
      p.engine.SETFLAGS(zl::ZLSTRCT::FlagOff);
    }
  }
  g_chosen = p.language.code;
  // A language to show: its translated message boxes and standard dialogs
  // replace the runtime's through the hooks (in English the runtime's own
  // serve, untranslated).
  const bool translated = !p.language.file.empty();
  if (translated) {
    p.engine.INITHOOKS(hookMessage, hookStop, hookHalt, hookColor, hookFile, hookFont, hookPrinter);
    p.engine.SETHOOKS(0);
  }
  p.errors.Init(p.engine, translated ? 1 : 0);

  // The per-procedure controller (its control file ZL_Ctl.tps in the data
  // folder) over the typed engine, and the property editor over it.
  p.controller.INIT("", kSourceLanguage, &p.errors, nullptr, nullptr, &p.pictures, 0);
  p.controller.SETLANGUAGE(p.language.code);
  p.controller.typed = p.language.file.empty() ? nullptr : &p.engine;
  p.editor.INIT(p.controller);
  p.translator.controller = &p.controller;
  p.translator.engine = &p.engine;
  p.managers = cl::ProgramManagers(&p.errors, nullptr, &p.translator);

  Main().Run();

  p.customers.close();
  p.invoices.close();
  p.editor.KILL();
  p.controller.KILL();
  p.errors.Kill();
  p.chooser.KILL();
  p.engine.KILL();  // writes the misses into the misses file, puts the hooks back
  p.pictures.KILL();
  g_program = nullptr;
  return 0;
}

}  // namespace orders
