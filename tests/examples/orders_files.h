// What the order-entry example's tests share and that plays no user: the
// language file the string manager's own program imports from the sources of
// examples/orders, and its entries as a file holds them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/translation_files.h"
#include "platform/core/text.h"
#include "platform/files/file.h"
#include "tests/support/command.h"

namespace orderstest {

// `zlsm import --hot-keys --into TARGET examples/orders/*`, as the README's
// journey runs it; true when it succeeded.
inline bool importOrders(const std::string& target) {
  const std::string src = ZL_ORDERS_SOURCES;
  const std::string cmd = std::string("'") + ZLSM_PROGRAM + "' import --hot-keys --into '" + target + "' '" + src +
                          "/CUSTOMER.clw' '" + src + "/INVOICE.clw' '" + src + "/ORDERS.EQU' '" + src +
                          "/ORDERS.clw' >/dev/null 2>&1";
  return zltest::runCommand(cmd).status == 0;
}

struct Entry {
  std::string lookup, luHotKey, replacement, repHotKey, type;
};

// Every entry of a language translation file, in its physical order.
inline std::vector<Entry> entriesOf(const std::string& path) {
  std::vector<Entry> out;
  rt::File f(zl::typedFileDecl());
  f.setName(rt::OsPath(path));
  if (!f.open(rt::ReadOnly | rt::DenyNone)) return out;
  f.set();
  while (f.next())
    out.push_back({rt::clip(f.text("SOURCE")), rt::clip(f.text("LUHOTKEY")), rt::clip(f.text("REPLACEMENT")),
                   rt::clip(f.text("REPHOTKEY")), rt::clip(f.text("TYPE"))});
  f.close();
  return out;
}

}  // namespace orderstest
