// How an application hands the library its file and folder names. A name
// from argv, the environment or std::filesystem is UTF-8; the library's
// 4GL-shaped calls take the code page's name (rt::FileName), and beside them
// the typed calls take the OS's (rt::OsPath) and turn it into the code
// page's once. A plain std::string is neither, so passing one does not
// compile. At run time, every name of the tests' name table that the code
// page holds reaches the right file through the typed calls, and the one it
// cannot hold is refused, with nothing changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "library/control_property_editor.h"
#include "library/environment_setter.h"
#include "library/language_chooser.h"
#include "library/procedure_controller.h"
#include "library/typed_engine.h"
#include "platform/core/errors.h"
#include "platform/core/paths.h"
#include "tests/library/translation_file_rows.h"
#include "tests/support/names.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;
using Owner = std::optional<std::string>;

// ---- what compiles --------------------------------------------------------------

template <class Name>
concept EngineFileName = requires(zl::ZLTYPCT& e, Name n) {
  e.SETFILE(n, Owner());
  e.SETEXPORTFILE(n, Owner());
  e.INIT(n, Owner(), std::uint8_t{0});
};
static_assert(!EngineFileName<std::string>, "a UTF-8 std::string must not pass for the engine's file name");
static_assert(!EngineFileName<std::string_view>);
static_assert(EngineFileName<rt::FileName>);
static_assert(EngineFileName<rt::OsPath>);
static_assert(EngineFileName<const char*>, "a literal in the source is a 4GL name");

template <class Name>
concept ChooserFileName = requires(zl::ZLINITPICCT& c, zl::ZLTYPCT& e, zl::ZLPICCT& p, Name n) {
  c.INIT(e, p, n);
};
static_assert(!ChooserFileName<std::string>);
static_assert(ChooserFileName<rt::FileName>);
static_assert(ChooserFileName<rt::OsPath>);
template <class Name>
concept ChooserLanguageFile = requires(zl::ZLINITPICCT& c, Name n) {
  c.ADDLANGUAGE(zl::ZLINITLANGUAGE(), n);
};
static_assert(!ChooserLanguageFile<std::string>);
static_assert(ChooserLanguageFile<rt::OsPath>);

template <class Name>
concept ControlFileName = requires(zl::ZLCTLCT& c, Name n) {
  c.SETFULLPATH(n);
};
static_assert(!ControlFileName<std::string>);
static_assert(!ControlFileName<std::string_view>);
static_assert(ControlFileName<rt::FileName>);
static_assert(ControlFileName<rt::OsPath>);

template <class Name>
concept TranslatorFileName = requires(zl::ZLCTLCT& c, Name n) {
  c.ADDTRANSLATOR("fra", n, Owner(), std::uint8_t{0}, nullptr, 0u);
};
static_assert(!TranslatorFileName<std::string>);
static_assert(TranslatorFileName<rt::FileName>);

template <class Name>
concept DictionaryName = requires(zl::ZLCTLEDITCT& e, Name n) {
  e.SETDICTFILE(n);
};
static_assert(!DictionaryName<std::string>);
static_assert(DictionaryName<rt::OsPath>);

template <class Name>
concept EnvironmentFileName = requires(Name n) {
  zl::loadEnvironmentFile(n);
};
static_assert(!EnvironmentFileName<std::string>);
static_assert(EnvironmentFileName<rt::FileName>);
static_assert(EnvironmentFileName<rt::OsPath>);

template <class Name>
concept FontIniName = requires(zl::ZLSTRCT& e, Name n) {
  e.PUTFONTS(n, std::uint8_t{0});
  e.GETFONTS(n, std::uint8_t{0});
  e.SELECTFONT(n, std::uint8_t{0});
};
static_assert(!FontIniName<std::string>);
static_assert(FontIniName<rt::FileName>);

// ---- what runs ----------------------------------------------------------------------

class TypedNames : public ::testing::TestWithParam<zltest::PersonName> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s.ok());
    s.useAsConfig();
    const zltest::PersonName& n = GetParam();
    folder = n.under(s.file("names"));
    fs::create_directories(folder);
    file = rt::OsPath(n.under(s.file("names"), ".typ"));
    misses = rt::OsPath(n.under(s.file("names"), ".typ", " missed"));
  }
  zltest::ScratchFolder s{"typed-names"};
  std::string folder;
  rt::OsPath file, misses;
};

// The engine loads the language file by its OS name and exports its misses
// beside it; a name the code page cannot hold is refused, the engine left
// as it was.
TEST_P(TypedNames, TheEngineLoadsAndExportsUnderTheName) {
  const zltest::PersonName& n = GetParam();
  rt::FileName ansi;
  if (!n.heldByCodePage) {
    EXPECT_FALSE(rt::fileNameOf(file, ansi));
    zl::ZLTYPCT e;
    e.INIT(std::nullopt, std::nullopt, zl::ZLSTRCT::FlagExport | zl::ZLSTRCT::FlagHotKey);
    const std::optional<std::string> before = e.FULLPATH;
    EXPECT_FALSE(e.SETFILE(file, std::nullopt));
    EXPECT_EQ(rt::errorCode(), rt::BadNameErr);
    EXPECT_EQ(e.FULLPATH, before);
    EXPECT_FALSE(e.SETEXPORTFILE(misses, std::nullopt));
    EXPECT_FALSE(e.EXPORTFULLPATH.has_value());
    zl::ZLTYPCT other;
    EXPECT_FALSE(other.INIT(file, std::nullopt, zl::ZLSTRCT::FlagLoad));
    EXPECT_FALSE(fs::exists(file.fs()));
    e.KILL();
    return;
  }
  ASSERT_TRUE(rt::fileNameOf(file, ansi));
  zltest::writeTypedFile(ansi.ansi(), {{"Customers", "C", "Clients", "l", "MenuItem"}});
  ASSERT_TRUE(fs::exists(file.fs())) << "the file is not where its OS name says";

  zl::ZLTYPCT e;
  ASSERT_TRUE(e.INIT(file, std::nullopt, zl::ZLSTRCT::FlagLoad | zl::ZLSTRCT::FlagExport | zl::ZLSTRCT::FlagHotKey));
  EXPECT_EQ(e.FULLPATH, ansi.ansi());
  EXPECT_EQ(e.translationCount(), 1u);
  ASSERT_TRUE(e.SETEXPORTFILE(misses, std::nullopt));
  EXPECT_EQ(rt::clip(e.TRANSLATESTRING("Never translated")), "Never translated");
  e.KILL();
  EXPECT_TRUE(fs::exists(misses.fs())) << "the misses went elsewhere";
  // Nothing went under the name turned into UTF-8 a second time.
  for (const auto& entry : fs::recursive_directory_iterator(s.file("names"))) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == fs::path(folder).filename().string() || name == file.fs().filename().string() ||
                name == misses.fs().filename().string())
        << entry.path();
  }
}

// The chooser keeps its default in an INI file and offers a language file by
// their OS names; the name the code page cannot hold is not offered.
TEST_P(TypedNames, TheChooserTakesTheIniAndLanguageFilesByTheirNames) {
  const zltest::PersonName& n = GetParam();
  zl::ZLTYPCT e;
  zl::ZLPICCT pictures;
  pictures.INIT(1033, 0, 0);
  zl::ZLINITPICCT chooser;
  const rt::OsPath ini(n.under(s.file("names"), ".INI"));
  zl::ZLINITLANGUAGE row;
  row.LANGUAGE = "French";
  row.TARGETLANG = "fra";
  row.LOCALEID = 0x040C;
  if (!n.heldByCodePage) {
    EXPECT_FALSE(chooser.INIT(e, pictures, ini));
    EXPECT_EQ(chooser.STRQ, nullptr);
    ASSERT_TRUE(chooser.INIT(e, pictures, rt::OsPath(s.file("orders.INI"))));
    EXPECT_FALSE(chooser.ADDLANGUAGE(row, file));
    EXPECT_EQ(rt::errorCode(), rt::BadNameErr);
    EXPECT_EQ(chooser.STRQ->records(), 0u);
    chooser.KILL();
    return;
  }
  ASSERT_TRUE(chooser.INIT(e, pictures, ini));
  rt::FileName iniName;
  ASSERT_TRUE(rt::fileNameOf(ini, iniName));
  EXPECT_EQ(chooser.INIFILE, iniName.ansi());
  ASSERT_TRUE(chooser.ADDLANGUAGE(row, file));
  zl::ZLINITLANGUAGE english;
  english.LANGUAGE = "English";
  ASSERT_TRUE(chooser.ADDLANGUAGE(english, rt::OsPath()));
  ASSERT_EQ(chooser.STRQ->records(), 2u);
  rt::FileName fileName;
  ASSERT_TRUE(rt::fileNameOf(file, fileName));
  EXPECT_EQ(chooser.STRQ->at(1).FILE, fileName.ansi());
  EXPECT_EQ(rt::toOsPath(rt::FileName(chooser.STRQ->at(1).FILE)), file);
  EXPECT_EQ(chooser.STRQ->at(2).FILE, "");
  chooser.KILL();
}

INSTANTIATE_TEST_SUITE_P(Names, TypedNames, ::testing::ValuesIn(zltest::personNames()), zltest::PersonNameLabel());

}  // namespace
