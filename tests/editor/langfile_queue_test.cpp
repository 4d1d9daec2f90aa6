// The language file without the user: the entry-type codes, an empty file
// loaded as an empty queue, and the queue printed.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "editor/langfile.h"
#include "editor/startup.h"
#include "editor/zlta.h"
#include "platform/core/date.h"
#include "platform/core/picture.h"
#include "platform/core/text.h"
#include "platform/ui/report.h"
#include "resources/zlta010_langprint.h"
#include "tests/editor/langfile_fixture.h"

namespace zlta {
namespace {

using namespace langfiletest;

class LangFileLoadAndPrint : public LangFileFixture {};

// EntryTypeCode takes the name by reference and may rewrite it. Known names keep their spelling,
// and "picture " still maps to 11 with its case and trailing space kept. An empty, unknown or
// space-prefixed name gives 1 and is rewritten to "String".
TEST(EntryTypeCodes, EveryTypeNameAndTheFallback) {
  struct Case {
    const char* type;
    long code;
    const char* stored;
  } cases[] = {{"String", 1, "String"},     {"MENU", 2, "MENU"},          {"MenuItem", 3, "MenuItem"},
               {"Message", 4, "Message"},   {"Text", 5, "Text"},          {"ToolTip", 6, "ToolTip"},
               {"WinTitle", 7, "WinTitle"}, {"LBoxFmt", 8, "LBoxFmt"},    {"HelpItem", 9, "HelpItem"},
               {"Picture", 11, "Picture"},  {"picture ", 11, "picture "}, {"", 1, "String"},
               {"Button", 1, "String"},     {" Text", 1, "String"}};
  for (const Case& c : cases) {
    std::string type = c.type;
    EXPECT_EQ(EntryTypeCode(type), c.code) << c.type;
    EXPECT_EQ(type, c.stored) << c.type;
  }
}

// A file with no records still loads, as an empty queue. A missing file makes the load return
// false.
TEST_F(LangFileLoadAndPrint, EmptyFileLoadsAsEmptyQueue) {
  const std::string path = s.file("empty.tps");
  writeFile(TypeLayout, path, {});
  G().TYPFILE = path;
  EXPECT_TRUE(LoadLastLangFile());
  EXPECT_TRUE(LangFileQueue.empty());
  G().TYPFILE = s.file("missing.tps");
  EXPECT_FALSE(LoadLastLangFile());
}

// With LOADED at 0 the report prints nothing. With LOADED at 1, one page holds a header, one
// detail per entry and a footer. COUNT and PAGENO are left-justified before clipping.
TEST_F(LangFileLoadAndPrint, ReportPrintsHeaderAndOneLinePerEntry) {
  G().TYPFILE = s.file("fr.tps");
  LangFileQueue = {{"Open", 5, "O", "Ouvrir", "O", "Text"}, {"Save", 1, "", "Enregistrer", "", "String"}};
  rt::TextReport out;
  SetLangFileReportOutput(&out);
  G().LOADED = 0;
  LangFileReport();
  EXPECT_TRUE(out.pages().empty());  // nothing loaded: nothing printed
  G().LOADED = 1;
  LangFileReport();
  SetLangFileReportOutput(nullptr);
  ASSERT_TRUE(out.finished());
  ASSERT_EQ(out.pages().size(), 1u);
  // Each band as its fields' texts by control number.
  std::vector<std::map<int, std::string>> bands;
  for (const rt::PrintedBand& b : out.pages()[0].bands) {
    std::map<int, std::string> fields;
    for (const rt::PrintedField& f : b.fields) fields[f.feq] = clip(f.text);
    bands.push_back(fields);
  }
  ASSERT_EQ(bands.size(), 4u);  // header, two details, footer
  EXPECT_EQ(bands[0][zlta010::TITLE], "Translation Editor: Language File Print");
  EXPECT_EQ(bands[0][zlta010::DATE], rt::format(static_cast<long long>(rt::today()), "@d6"));
  EXPECT_EQ(bands[0][zlta010::FILENAME], s.file("fr.tps"));
  EXPECT_EQ(clip(rt::left(bands[0][zlta010::COUNT])), "2");
  EXPECT_EQ(bands[1][zlta010::LOOKUP], "Open");
  EXPECT_EQ(bands[1][zlta010::REPLACEMENT], "Ouvrir");
  EXPECT_EQ(bands[1][zlta010::ENTRYTYPE], "Text");
  EXPECT_EQ(bands[2][zlta010::LOOKUP], "Save");
  EXPECT_EQ(bands[2][zlta010::ENTRYTYPE], "String");
  EXPECT_EQ(clip(rt::left(bands[3][zlta010::PAGENO])), "1");
}

}  // namespace
}  // namespace zlta
