// The record browse EnvB (see envbrowse.h).
#include "envbuild/envbrowse.h"

#include <memory>

#include "platform/core/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/props.h"
#include "platform/ui/resources.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"
#include "envbuild/envprocess.h"
#include "envbuild/program.h"
#include "envbuild/settings.h"
#include "resources/zlev011_envbrowse.h"

namespace zlev {

namespace {

using namespace zlevres::ENVB;

// Create File: the highlighted record's file, without asking first. A record
// without a file name has nowhere to go, and a failed write is said.
void createFile(EnvStore& store, const EnvRecord& row) {
  const std::string path = rt::clip(row.ENVIRONMENTFILE);
  if (path.empty()) {
    rt::message("The record has no environment file name.", std::string("Create File"), std::string(rt::icon::Exclamation));
    return;
  }
  RunEnvP(store, row.LANGUAGECODE, path);
}

}  // namespace

void EnvB(EnvStore& store, const EnvFormProc& form) {
  std::unique_ptr<rt::Window> w = rt::createWindow(zlevres::kBrowseModule, zlevres::kBrowseWindow);
  if (!w) return;
  auto rows = std::make_shared<std::vector<EnvRecord>>(store.all());
  w->setSource(LIST, std::make_shared<rt::CallbackListSource>(
                         [rows] { return static_cast<int>(rows->size()); },
                         [rows](int row, int field) -> std::string {
                           const EnvRecord& r = (*rows)[static_cast<std::size_t>(row - 1)];
                           switch (field) {
                             case 1: return r.LANGUAGECODE;
                             case 2: return r.LANGUAGE;
                             case 3: return r.ENVIRONMENTFILE;
                             case 4: return r.CHARACTERSET;
                             default: return std::string();
                           }
                         }));
  w->open();
  if (P().translating) P().translator.TranslateWindow(*w);
  ProgramIni().Fetch("EnvB", *w);
  auto reload = [&] {
    *rows = store.all();
    w->display(LIST);
    if (!rows->empty() && w->choice(LIST) < 1) w->setProp(LIST, rt::prop::Selected, 1);
  };
  reload();
  auto highlighted = [&]() -> EnvRecord* {
    const int c = w->choice(LIST);
    return c >= 1 && c <= static_cast<int>(rows->size()) ? &(*rows)[static_cast<std::size_t>(c - 1)] : nullptr;
  };
  while (w->accept()) {
    if (rt::event() != rt::ev::Accepted) continue;
    switch (rt::field()) {
      case CREATEENVFILE:
      case BUTTON6:
        if (EnvRecord* r = highlighted()) createFile(store, *r);
        break;
      case INSERT:
        if (form) {
          EnvRecord r = newEnvRecord();
          form(FormRequest::Insert, store, r);
          reload();
        }
        break;
      case CHANGE:
      case DELETE: {
        EnvRecord* r = highlighted();
        if (!r) break;
        EnvRecord copy = *r;
        if (form) {
          form(rt::field() == CHANGE ? FormRequest::Change : FormRequest::Delete, store, copy);
        } else if (rt::field() == DELETE &&
                   rt::message("Are you sure you want to delete the highlighted record?", std::string("Confirm Delete"),
                               std::string(rt::icon::Question), rt::button::Yes + rt::button::No, rt::button::No) ==
                       rt::button::Yes) {
          store.remove(copy.ENVID);
        }
        reload();
        break;
      }
      case CLOSE:
        w->post(rt::ev::CloseWindow);
        break;
      default:
        break;
    }
  }
  ProgramIni().Update("EnvB", *w);
  w->close();
}

}  // namespace zlev
