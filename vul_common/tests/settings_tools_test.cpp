// INI settings text: the reader, the writer through the storage tree, the field map, the masking of
// credentials in traces, and the text form of variants.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "oxa/exception.h"
#include "oxa/testing/scoped_locale.h"
#include "vul_common/long_path.h"
#include "vul_common/settings_storage.h"
#include "vul_common/settings_tools.h"
#include "vul_common/system_tools.h"
#include "vul_common/tests/settings_test_support.h"
#include "vul_common/tests/test_support.h"
#include "vul_common/variant_to_string.h"

namespace {

using settings_test::SettingsEnvironment;
using vul::settings::SettingsChangeList;

using settings_test::Entries;
using settings_test::EntriesOf;

// Exceptions of the reader pass straight through, so entries read before a bad line are lost to
// the caller here. The LoadChangeList tests check that those are kept.
Entries ReadText(const std::string& text, oxa::ITracer* tracer = nullptr) {
    std::istringstream stream(text);
    SettingsChangeList list;
    vul::tools::ReadIniImpl(tracer, stream, "", list);
    return EntriesOf(list);
}

// ---- array element names and tree creation

TEST(IsArrayItemName, AcceptsItemFollowedByAWholeNumber) {
    // What follows the prefix must be one whole int. A leading blank or sign is accepted, as in
    // "item_ 5" and "item_-1", but a trailing letter is not, and 99999999999 is refused because it
    // exceeds the int range. The prefix is case-sensitive and must stand at the very start.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"item_7", true},     {"item_0012", true}, {"item_-1", true},      {"item_ 5", true},
        {"item_", false},     {"item_x1", false},  {"item_1x", false},     {"item_99999999999", false},
        {"Item_1", false},    {"item", false},     {"", false},            {"xitem_1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vul::tools::IsArrayItemName(c.first), c.second) << c.first;
}

TEST(CreateStorage, MakesAnEmptyTreeOrReportsTheMissingFactory) {
    SettingsEnvironment env;
    oxa::objptr_t<oxa::IStorage> tree;
    ASSERT_EQ(vul::tools::CreateStorage(env.locator.get(), nullptr, false, oxa::types::string8_t("root"),
                                        tree.TypedRef()),
              0);
    EXPECT_EQ(vul::tools::GetStorageName(tree.get()), "root");
    EXPECT_EQ(vul::tools::GetStorageChildCount(tree.get()), 0u);

    // Without the factory the function returns a negative code and does not throw, and the output
    // pointer stays empty.
    env.locator->Unregister(oxa::iidStorageFactory);
    oxa::objptr_t<oxa::IStorage> none;
    EXPECT_LT(vul::tools::CreateStorage(env.locator.get(), nullptr, false, oxa::types::string8_t("root"),
                                        none.TypedRef()),
              0);
    EXPECT_FALSE(none);
}

// ---- the reader

TEST(ReadIniImpl, NamesEntriesBySectionAndKey) {
    // An entry's name is the section, a dot and the key, or the key alone before the first header
    // and after an empty "[]". A ']' inside a header is dropped, so "[a]b]" gives "ab", while
    // blanks inside the brackets are kept. Quotes are removed wherever they stand in a value. The
    // first '=' splits the line, repeated keys give repeated entries, and a last line without a
    // newline still counts.
    const std::vector<std::pair<std::string, Entries>> cases = {
        {"[General]\nUseTAV = \"Basic\"\n", {{"General.UseTAV", "Basic"}}},
        {"Top=1\n[S]\nk=v\n", {{"Top", "1"}, {"S.k", "v"}}},
        {"[a]b]\nk=v\n", {{"ab.k", "v"}}},
        {"[ Sec ]\nk=v\n", {{" Sec .k", "v"}}},
        {"[S]\n[]\nk=v\n", {{"k", "v"}}},
        {"k=a\"b\"c\n", {{"k", "abc"}}},
        {"k=1\nk=2\n", {{"k", "1"}, {"k", "2"}}},
        {"\n   \n\t\r\nk = v \r\n", {{"k", "v"}}},
        {"k=\n", {{"k", ""}}},
        {"k=a=b", {{"k", "a=b"}}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadText(c.first), c.second) << c.first;
}

TEST(ReadIniImpl, RefusesLinesWithoutKeyAndTooLongLines) {
    // There is no comment syntax: a line starting with ';' is read like any other and refused
    // because it has no '='. An empty key is refused in the same way.
    EXPECT_THROW(ReadText("; a comment\n"), vul::tools::InvalidKeyValueException);
    EXPECT_THROW(ReadText("=value\n"), vul::tools::InvalidKeyValueException);
    // "k=" and 4095 letters make 4097 characters, one over the bound of 4096; the next line has
    // exactly 4096 and passes.
    EXPECT_THROW(ReadText("k=" + std::string(4095, 'x') + "\n"), std::out_of_range);
    EXPECT_NO_THROW(ReadText("k=" + std::string(4094, 'x') + "\n"));
}

TEST(ReadIniImpl, OnlyTheTrimmedLineCountsTowardsTheBound) {
    // Two characters for "k=" and 4094 letters: exactly the 4096 allowed.
    const std::string exact = "k=" + std::string(4094, 'x');
    const std::string blanks(10000, ' ');
    struct Case {
        const char* name;
        std::string text;
        bool tooLong;
    };
    // Blanks, tabs and carriage returns at either end are not counted, even 10000 of them. Blanks
    // between other characters are: 4000 + 96 + 1 makes 4097. Blanks after the text therefore
    // cannot be judged until the line ends, because a later "y" turns them into inner ones.
    const std::vector<Case> cases = {
        {"blanks around", blanks + exact + "\t" + blanks + "\nnext=1\n", false},
        {"blanks around, no newline", "\r" + blanks + exact + blanks, false},
        {"inner blanks count", exact.substr(0, 4000) + std::string(96, ' ') + "y\n", true},
        {"text after many blanks", exact + blanks + "y\n", true},
        {"one character over", exact + "y", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.tooLong) {
            EXPECT_THROW(ReadText(c.text), std::out_of_range);
        } else {
            // The value must be whole as well as accepted, so that dropping the blanks cannot cut
            // off part of the text.
            const Entries entries = ReadText(c.text);
            ASSERT_FALSE(entries.empty());
            EXPECT_EQ(entries[0].second, std::string(4094, 'x'));
        }
    }
}

TEST(ReadIniImpl, ReadsNoMoreOfATooLongLineThanTheBound) {
    // A settings file of one endless line must not be taken into memory whole.
    std::istringstream stream("k=" + std::string(1 << 20, 'x'));
    SettingsChangeList list;
    EXPECT_THROW(vul::tools::ReadIniImpl(nullptr, stream, "", list), std::out_of_range);
    // The position shows how much was taken from a stream of over a million characters. At least
    // 4097 must be read to know that the bound is passed, and one more is tolerated. A failed
    // stream would give -1, which the first check refuses.
    const long long position = static_cast<long long>(stream.tellg());
    EXPECT_GT(position, 4096);
    EXPECT_LE(position, 4097 + 1);
}

class LoadChangeListTest : public ::testing::Test {
protected:
    result_t Load(const std::string& text, SettingsChangeList& list) {
        const std::string path = m_dir / "settings.ini";
        // The temporary stream closes the file at the end of the statement, before it is loaded.
        // Each call replaces the previous text.
        std::ofstream(path) << text;
        return vul::tools::LoadChangeList(m_env.locator.get(), oxa::types::string8_t(path.c_str()), list);
    }

    vul::testing::TempDir m_dir;
    SettingsEnvironment m_env;
};

TEST_F(LoadChangeListTest, LineLengthLimitCountsTheTrimmedLine) {
    SettingsChangeList list;
    const std::string exact = "k=" + std::string(4094, 'x');
    // With the blanks the line has 4100 characters, but the 4096 left after trimming are what
    // counts.
    EXPECT_EQ(Load("  " + exact + "  \n", list), 0);
    ASSERT_EQ(list.entries.size(), 1u);
    EXPECT_TRUE(list.fromSettingsText);

    SettingsChangeList tooLong;
    // LoadChangeList turns the reader's exception into a result code. The entry before the long
    // line stays in the list, and "b" is missing because reading stops at the error.
    EXPECT_EQ(Load("a=1\nk=" + std::string(4095, 'x') + "\nb=2\n", tooLong), oxa::errUnspecified);
    EXPECT_EQ(EntriesOf(tooLong), (Entries{{"a", "1"}}));
    EXPECT_TRUE(tooLong.fromSettingsText);
    EXPECT_TRUE(m_env.Traced("settings string is too long"));
    // The over-long line is not traced itself.
    EXPECT_FALSE(m_env.Traced(std::string(4095, 'x')));
}

TEST_F(LoadChangeListTest, ACommentLineFailsAndKeepsTheEntriesBeforeIt) {
    SettingsChangeList list;
    // The same rule as for an over-long line: "a" was read before the error and stays, while "b"
    // after it is not reached. The message names both the file and the refused line.
    EXPECT_EQ(Load("[S]\na=1\n; note\nb=2\n", list), oxa::errUnspecified);
    EXPECT_EQ(EntriesOf(list), (Entries{{"S.a", "1"}}));
    EXPECT_TRUE(m_env.Traced("Cannot read settings from file " + (m_dir / "settings.ini") + ": ; note"));
}

TEST_F(LoadChangeListTest, AnEmptyFileGivesNoEntries) {
    SettingsChangeList list;
    // An empty file is a valid list of no changes, so it succeeds. The next test makes sure that a
    // file which cannot be read is told apart from this.
    EXPECT_EQ(Load("", list), 0);
    EXPECT_TRUE(list.entries.empty());
    EXPECT_TRUE(list.fromSettingsText);
}

TEST_F(LoadChangeListTest, AFileThatCannotBeReadFails) {
    // Read as no lines, such a file would send an empty list that replaces the settings.
    const std::string unreadable = m_dir / "unreadable.ini";
    vul::testing::WriteFile(unreadable, "a=1\n");
    ::chmod(unreadable.c_str(), 0);
    struct Case {
        const char* name;
        std::string path;
        const char* reason;
    };
    // A directory can be opened but not read, hence its different reason. The name of 5000 letters
    // is longer than Linux allows for a path, so it fails on opening just like a missing file.
    std::vector<Case> cases = {
        {"missing", m_dir / "none.ini", "cannot open the file"},
        {"a directory", m_dir.Path(), "cannot read the file"},
        {"missing, long path", m_dir.Path() + "/" + std::string(5000, 'm'), "cannot open the file"},
    };
    if (::geteuid() != 0)  // the superuser reads it all the same
        cases.push_back({"no permission", unreadable, "cannot open the file"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsChangeList list;
        // An entry put in beforehand shows that a failed load neither clears nor replaces what the
        // list holds.
        list.entries.push_back({oxa::types::string8_t("kept"), oxa::types::string8_t("1")});
        EXPECT_EQ(vul::tools::LoadChangeList(m_env.locator.get(), oxa::types::string8_t(c.path.c_str()), list),
                  oxa::errUnspecified);
        EXPECT_EQ(EntriesOf(list), (Entries{{"kept", "1"}}));
        EXPECT_TRUE(list.fromSettingsText);
        // Traces are not cleared between the cases. Each message contains the path, and each case
        // has its own, so an earlier message cannot satisfy a later check.
        EXPECT_TRUE(m_env.Traced("Cannot read settings from file " + c.path + ": " + c.reason));
    }
}

TEST_F(LoadChangeListTest, ALongPathIsRead) {
    const std::string path = vul::testing::MakeDeepPath(m_dir.Path(), 5000);
    // A plain open refuses paths longer than PATH_MAX, which is 4096 bytes on Linux, so the test
    // creates the file through OpenFile and not with a stream. O_EXCL makes sure that the file is
    // new.
    const int fd = vul::tools::OpenFile(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    const std::string text = "[S]\nk=v\n";
    ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fd);
    SettingsChangeList list;
    EXPECT_EQ(vul::tools::LoadChangeList(m_env.locator.get(), oxa::types::string8_t(path.c_str()), list), 0);
    EXPECT_EQ(EntriesOf(list), (Entries{{"S.k", "v"}}));
}

TEST_F(LoadChangeListTest, TracedLinesNeverShowAPassword) {
    SettingsChangeList list;
    // Two ways of hiding: a credential inside a value loses only its password, while a key that
    // names a secret loses its whole value.
    EXPECT_EQ(Load("[Proxy]\nAddress=admin:s3cr3t@proxy.local:3128\nProxyPassword=s3cr3t\n", list), 0);
    EXPECT_TRUE(m_env.Traced("Address=admin:***@proxy.local:3128"));
    EXPECT_TRUE(m_env.Traced("ProxyPassword=***"));
    // A refused line is traced twice (as read, then in the error): masked both times.
    SettingsChangeList refused;
    EXPECT_EQ(Load("admin:s3cr3t@proxy.local:3128\n", refused), oxa::errUnspecified);
    EXPECT_TRUE(m_env.Traced(": admin:***@proxy.local:3128"));
    // Covers the traces of both loads so far, since the tracer is not cleared in between.
    EXPECT_FALSE(m_env.Traced("s3cr3t"));
    // The values themselves are read unchanged.
    EXPECT_EQ(EntriesOf(list)[0].second, "admin:s3cr3t@proxy.local:3128");

    // The setting's name is its section and its key: a section that names a secret hides the
    // values of its keys.
    SettingsChangeList secretSection;
    // "Value" alone says nothing of a secret. The name judged is "SecretStore.Value", so masking
    // must know the current section. The header itself is still shown, and so is a key whose value
    // is empty.
    EXPECT_EQ(Load("[SecretStore]\nValue=s3cr3t\nEmpty=\n", secretSection), 0);
    EXPECT_TRUE(m_env.Traced("Value=***"));
    EXPECT_TRUE(m_env.Traced("Empty="));
    EXPECT_TRUE(m_env.Traced("[SecretStore]"));
    EXPECT_FALSE(m_env.Traced("s3cr3t"));

    // A line without '=' in a section is refused, and traced as read and in the error: a first
    // word that names a secret hides the rest both times.
    SettingsChangeList noKey;
    // The key is missing, so there is no setting name to judge by, and the masking has to rely on
    // the first word of the line.
    EXPECT_EQ(Load("[Proxy]\nPassword hunter2\n", noKey), oxa::errUnspecified);
    EXPECT_TRUE(m_env.Traced(": Password ***"));
    EXPECT_FALSE(m_env.Traced("hunter2"));
}

TEST(MaskCredentials, HidesThePasswordOnly) {
    // Within one word the password runs from the ':' after the user to the last '@', so
    // "user:p@ss:x@host:8080" loses "p@ss:x". A ':' without '@', or an '@' without a user and ':'
    // before it, is no credential, as in "12:30" and the mail address. Nothing is put in place of
    // an empty or blank secret, so the trace still shows that it was not set.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Address=user:pass@host:8080", "Address=user:***@host:8080"},
        {"user:pass@host:8080", "user:***@host:8080"},
        {"user:p@ss@host:8080", "user:***@host:8080"},
        {"user:pass@host", "user:***@host"},
        {"Level=Detailed", "Level=Detailed"},
        {"[Section]", "[Section]"},
        {"Mail=someone@example.com", "Mail=someone@example.com"},
        {"Time=12:30", "Time=12:30"},
        {"UserPassword = hunter2", "UserPassword = ***"},
        {"Secret=", "Secret="},
        {"Secret=  \t", "Secret=  \t"},
        {"", ""},
        // Passwords holding ':' and '@', in any order.
        {"user:pa:ss@host:8080", "user:***@host:8080"},
        {"user:p@ss:x@host:8080", "user:***@host:8080"},
        {"user:p@ss@", "user:***@"},
        {"::user:pass@host", "::user:***@host"},
        {"user:@host", "user:@host"},
        {"Password=user:p@ss@host:1", "Password=***"},
        // A carriage return inside the line hides nothing.
        {"UserPassword = hun\rter2", "UserPassword = ***"},
        {"Secret=\rs3cr3t", "Secret=***"},
        {"Address=user:pa\rss@host:8080", "Address=user:***@host:8080"},
        {"Passwd=\r", "Passwd=\r"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vul::tools::MaskCredentials(c.first), c.second) << c.first;
    // Lines of the longest length that a backtracking search would take long over.
    std::string repeated;
    while (repeated.size() < 4096) repeated += "a:b@";
    // Each line is 4096 characters long. In the last one, 1024 repeats of "a:b@" contain no blank,
    // so everything between the first ':' and the last '@' is taken as a single password.
    const std::vector<std::pair<std::string, std::string>> hostile = {
        {"u:" + std::string(4094, '@'), "u:***@"},
        {std::string(4096, ':'), std::string(4096, ':')},
        {"Password=" + std::string(4087, '='), "Password=***"},
        {repeated, "a:***@"},
    };
    for (const auto& c : hostile) EXPECT_EQ(vul::tools::MaskCredentials(c.first), c.second) << c.first.substr(0, 16);
    // At the limit the text is still masked; beyond it, it is not shown at all.
    const std::string longUser(4096 - 12, 'u');
    // 4084 letters and the 11 characters of ":secret@h:1" make 4095, so this line is still masked
    // normally and its long user name shown.
    EXPECT_EQ(vul::tools::MaskCredentials(longUser + ":secret@h:1"), longUser + ":***@h:1");
    // The replacement gives the length of the text, 20000 + 11, and nothing of its content.
    EXPECT_EQ(vul::tools::MaskCredentials(std::string(20000, 'a') + ":secret@h:1"), "(20011 characters not shown)");
}

// Each credential and each named secret is masked on its own; what lies between stays readable.
TEST(MaskCredentials, MasksEachSecretOnItsOwn) {
    // A blank ends a credential, so the second pair on a line is judged afresh. In a name, case,
    // '_' and '-' make no difference: "Se_c-ret" counts as "secret". Blanks around '=' do not
    // break the link between name and value, and a quoted value is hidden up to its closing quote.
    // A section header is shown whole even when it contains such a word, and a lone "Password" has
    // nothing to hide.
    const std::vector<std::pair<std::string, std::string>> cases = {
        // Credentials, one after another, with and without host or port.
        {"a=u:p@h:1 b=v:q@g:22", "a=u:***@h:1 b=v:***@g:22"},
        {"Mirrors=http://alice:pw1@h1:80 http://bob:pw2@h2/x", "Mirrors=http://alice:***@h1:80 http://bob:***@h2/x"},
        {"user:pw@", "user:***@"},
        {"Proxy = user:pw@ then", "Proxy = user:***@ then"},
        {"Url=http://alice@host:80", "Url=http://alice@host:80"},
        // Secrets inside another setting's value end at a blank, ';', ',' or '&', or their quote.
        {"Connection=Host=h;Password=hunter2;Port=1", "Connection=Host=h;Password=***;Port=1"},
        {"Options=username=u,password=pw,vers=3", "Options=username=u,password=***,vers=3"},
        {"Url=https://h/x?user=u&api_key=abc&page=2", "Url=https://h/x?user=u&api_key=***&page=2"},
        {"Args=--token = abc --verbose", "Args=--token = *** --verbose"},
        {"Headers=Secret=\"a b\" Next=1", "Headers=Secret=*** Next=1"},
        {"Connection=Password=;Port=1", "Connection=Password=;Port=1"},
        {"Level=Detailed;Mode=Fast", "Level=Detailed;Mode=Fast"},
        // Names that speak of a secret, in any case, with '_' and '-' anywhere.
        {"ProxyPwd=hunter2", "ProxyPwd=***"},
        {"Pass_word=hunter2", "Pass_word=***"},
        {"ApiToken=abc", "ApiToken=***"},
        {"AccessKey=abc", "AccessKey=***"},
        {"API-TOKEN=abc", "API-TOKEN=***"},
        {"Se_c-ret=abc", "Se_c-ret=***"},
        // Lines without '=' (refused, but traced): the first word names the rest.
        {"Password hunter2", "Password ***"},
        {"Password: hunter2", "Password: ***"},
        {"Token:abc", "Token:***"},
        {"Password", "Password"},
        {"Level Detailed", "Level Detailed"},
        {"[Password store]", "[Password store]"},
    };
    for (const auto& c : cases) EXPECT_EQ(vul::tools::MaskCredentials(c.first), c.second) << c.first;

    // Long lines built for many parts, names and pairs are masked whole (and quickly).
    std::string parts, maskedParts, pairs, names;
    // 819 parts of five characters make 4095, which keeps the line short enough to be masked and
    // not replaced by its length.
    for (int i = 0; i < 819; ++i) {
        parts += "u:p@ ";
        maskedParts += "u:***@ ";
    }
    while (pairs.size() < 4000) pairs += "a=";
    while (names.size() < 4090) names += "pass";
    // The long run of "a=" names nothing secret and stays as it is, even when a "key" at its end
    // has its value hidden. With "Key" in front, the whole run is the value, because no separator
    // ends it.
    const std::vector<std::pair<std::string, std::string>> hostile = {
        {parts, maskedParts},
        {pairs, pairs},
        {"x=" + pairs + "key=v", "x=" + pairs + "key=***"},
        {names + "=x", names + "=***"},
        {"Key=" + pairs, "Key=***"},
    };
    for (const auto& c : hostile) EXPECT_EQ(vul::tools::MaskCredentials(c.first), c.second) << c.first.substr(0, 16);
}

TEST(MaskedValue, HidesTheValueOfEverySettingNamedLikeASecret) {
    // The name decides first. If any part of the path speaks of a secret, the whole value is
    // hidden, including blanks inside it, as in "hunter 2". Otherwise the value is searched for
    // credentials and named secrets, as MaskCredentials does, so only those parts of "Options" and
    // "Mirrors" change. Empty and blank values are returned as they are.
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"ProxyPassword", "s3cr3t", "***"},
        {"Proxy.passwd", "a\rb", "***"},
        {"Vault.SECRET.item_0001", "x", "***"},
        {"Secret", "", ""},
        {"Proxy", "u:s3cr3t@host:3128", "u:***@host:3128"},
        {"TraceLevel", "Detailed", "Detailed"},
        {"ApiToken", "abc", "***"},
        {"Proxy.Pass_word", "hunter 2", "***"},
        {"AccessKey", "  ", "  "},
        {"Options", "Host=h;Password=p;Port=1", "Host=h;Password=***;Port=1"},
        {"Mirrors", "a:p1@h:1 b:p2@g:22", "a:***@h:1 b:***@g:22"},
        {"Note", "user:pw@", "user:***@"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vul::tools::MaskedValue(std::get<0>(c), std::get<1>(c)), std::get<2>(c)) << std::get<0>(c);
}

TEST(JoinQuotedNames, QuotesAndJoinsInSetOrder) {
    EXPECT_EQ(vul::tools::JoinQuotedNames({}), "");
    // The names are given as b, a and come out sorted, so the text does not depend on the order in
    // which they were added.
    EXPECT_EQ(vul::tools::JoinQuotedNames({"b", "a"}), "'a', 'b'");
}

// ---- the writer

TEST(WriteIni, WritesAStructureAndReadsBackUnderItsPaths) {
    SettingsEnvironment env;
    const settings_test::ScanSettings scan = settings_test::SampleScan();
    // Two steps: Serialize turns the structure into a storage tree, and WriteIniNode writes that
    // tree as text. The empty path passed for the root leaves the top-level keys without a
    // section.
    oxa::objptr_t<oxa::IStorage> tree =
        vul::tools::Serialize(env.locator.get(), env.Hold(scan, settings_test::ScanDescriptor()));
    std::ostringstream out;
    vul::tools::WriteIniNode(tree.get(), "", out);
    // A key belongs to the last header above it, so all plain values come before the first
    // section. That is why Masks stands ahead of [Scope], although ScanDescriptor lists it last.
    // [Rules] has no keys of its own, only its elements' sections, and the hidden field is left
    // out.
    EXPECT_EQ(out.str(),
              "TraceLevel=MediumDetailed\n"
              "Enabled=No\n"
              "Level=9\n"
              "Small=-4\n"
              "Tiny=7\n"
              "Ratio=0.5\n"
              "Name=Full scan\n"
              "Masks.item_0000=*.log\n"
              "Masks.item_0001=*.tmp\n"
              "[Scope]\n"
              "Path=/home\n"
              "Depth=2\n"
              "[Rules]\n"
              "[Rules.item_0000]\n"
              "Path=/tmp\n"
              "Mode=1\n"
              "[Rules.item_0001]\n"
              "Path=/var\n"
              "Mode=2\n");
    const Entries back = ReadText(out.str());
    // Seven plain values, two masks, two fields of Scope and two rules of two fields each make 15.
    // The positions checked below follow from this order.
    EXPECT_EQ(back.size(), 15u);
    EXPECT_EQ(back[7], (std::pair<std::string, std::string>("Masks.item_0000", "*.log")));
    EXPECT_EQ(back[9], (std::pair<std::string, std::string>("Scope.Path", "/home")));
    EXPECT_EQ(back[14], (std::pair<std::string, std::string>("Rules.item_0001.Mode", "2")));
}

TEST(WriteIni, RewritesNumbersByTheirSettingNames) {
    SettingsEnvironment env;
    oxa::objptr_t<oxa::IStorage> tree = env.NewTree();
    // The values are stored as text, so the writer has to recognise numbers itself. TraceLevel 2
    // becomes its name, while 77 is no known value of UseTAV and gives an empty one. "007" is
    // written as 7, but "007x" is not a whole number and stays unchanged.
    tree->SetValue("TraceLevel", oxa::types::variant_t(u"2"), 0);
    tree->SetValue("UseTAV", oxa::types::variant_t(u"77"), 0);
    tree->SetValue("Level", oxa::types::variant_t(u"007"), 0);
    tree->SetValue("Text", oxa::types::variant_t(u"007x"), 0);
    tree->SetValue("nodisplay_X", oxa::types::variant_t(u"1"), 0);
    oxa::objptr_t<oxa::IStorage> hidden;
    tree->CreateChild("nodisplay_Node", hidden.TypedRef());
    // The child has an ordinary value inside, which shows that a hidden node is skipped with all
    // its contents.
    hidden->SetValue("A", oxa::types::variant_t(u"1"), 0);
    std::ostringstream out;
    vul::tools::WriteIniNode(tree.get(), "", out);
    EXPECT_EQ(out.str(), "TraceLevel=Detailed\nUseTAV=\nLevel=7\nText=007x\n");
}

TEST(Serialize, ReportsAMissingSerializer) {
    SettingsEnvironment env;
    env.locator->Unregister(oxa::iidSettingsSerializer);
    const settings_test::ScanSettings scan;
    try {
        vul::tools::Serialize(env.locator.get(), env.Hold(scan, settings_test::ScanDescriptor()));
        // Reached only if Serialize returns normally; FAIL then ends the test.
        FAIL() << "no exception";
    } catch (const oxa::CheckResultFailedException& e) {
        // The place that the exception reports is part of what is tested, so moving the code must
        // not change this number. The file name has no extension, unlike what __FILE__ would give.
        EXPECT_EQ(e.GetLine(), 334);
        EXPECT_STREQ(e.GetFile(), "vul_common/settings_tools");
    }
}

TEST(BuildSettingsFieldMap, EntersFieldsUnderTheirOwners) {
    SettingsEnvironment env;
    vul::tools::SettingsFieldMap map;
    const std::uint32_t scan = settings_test::ScanSettings::serid;
    // The map's key is the owner's serid with the field name, and its value is the field's type
    // with its flags. At the root, owner and structure are the same, so the serid is passed twice.
    vul::tools::BuildSettingsFieldMap(scan, scan, env.registry.get(), map);
    // The base's field belongs to the derived structure; nothing is entered for the base itself.
    EXPECT_EQ(map.count({scan, "TraceLevel"}), 1u);
    EXPECT_EQ(map.count({scan, ""}), 0u);
    // The map stores types and flags as signed numbers, hence the casts of the unsigned constants.
    EXPECT_EQ(map.at({scan, "Scope"}).first, static_cast<std::int32_t>(settings_test::Scope::serid));
    EXPECT_EQ(map.at({scan, "Rules"}).second, static_cast<std::int32_t>(oxa::fieldFlagArray));
    EXPECT_EQ(map.count({settings_test::Scope::serid, "Depth"}), 1u);
    EXPECT_EQ(map.count({settings_test::Rule::serid, "Mode"}), 1u);
    // ScanSettings has ten named fields, including "nodisplay_Hidden", and takes TraceLevel from
    // its base; Scope and Rule add two each. That gives 15, so hidden fields are entered too.
    EXPECT_EQ(map.size(), 15u);
    vul::tools::SettingsFieldMap none;
    // No structure is registered under this number. That is no error and leaves the map empty.
    vul::tools::BuildSettingsFieldMap(0x1234, 0x1234, env.registry.get(), none);
    EXPECT_TRUE(none.empty());
}

// Structures that refer to themselves, as descriptors can describe them: one derives from itself;
// the other derives from a base that holds a field of the base's own type.
struct Loop {
    static constexpr oxa::types::serid_t serid = 0x5E770020;
    std::uint32_t x = 0;
};
struct Chain {
    static constexpr oxa::types::serid_t serid = 0x5E770021;
    std::uint32_t depth = 0;
};
struct Linked {
    static constexpr oxa::types::serid_t serid = 0x5E770022;
    std::uint32_t extra = 0;
};

TEST(BuildSettingsFieldMap, WalksStructuresThatReferToThemselvesOnce) {
    namespace ft = oxa::field_types;
    // The base entry has Loop's own serid, so a walk that followed base entries without
    // remembering where it had been would not end.
    static const oxa::detail::field_descriptor loopFields[] = {
        {Loop::serid, "", oxa::detail::fieldFlagBaseStructure, nullptr, 0},
        {ft::uint32, "X", 0, nullptr, offsetof(Loop, x)},
        settings_test::kEnd,
    };
    // Chain has no member for "Next", and the offset 0 is only a filler. That does no harm here,
    // because the map is built from descriptors alone and no object is read through them.
    static const oxa::detail::field_descriptor chainFields[] = {
        {ft::uint32, "Depth", 0, nullptr, offsetof(Chain, depth)},
        {Chain::serid, "Next", 0, nullptr, 0},
        settings_test::kEnd,
    };
    static const oxa::detail::field_descriptor linkedFields[] = {
        {Chain::serid, "", oxa::detail::fieldFlagBaseStructure, nullptr, 0},
        {ft::uint32, "Extra", 0, nullptr, offsetof(Linked, extra)},
        settings_test::kEnd,
    };
    static const auto loop = oxa::MakeStructureDescriptor<Loop>(Loop::serid, "Loop", loopFields);
    static const auto chain = oxa::MakeStructureDescriptor<Chain>(Chain::serid, "Chain", chainFields);
    static const auto linked = oxa::MakeStructureDescriptor<Linked>(Linked::serid, "Linked", linkedFields);
    SettingsEnvironment env;
    // The descriptors are static, so they outlive the registry that is given their addresses. A
    // failed registration stops the test here, before the maps are checked.
    for (const auto* d : {&loop, &chain, &linked}) ASSERT_EQ(env.registry->Register(d), 0);

    vul::tools::SettingsFieldMap loopMap;
    vul::tools::BuildSettingsFieldMap(Loop::serid, Loop::serid, env.registry.get(), loopMap);
    // Only "X" is entered: the base entry adds nothing itself, and following it leads back to a
    // structure already walked for this owner.
    EXPECT_EQ(loopMap.size(), 1u);
    EXPECT_EQ(loopMap.count({Loop::serid, "X"}), 1u);

    // The base's fields go under the derived structure, and the field of the base's own type has
    // the base's fields under the base, so that a path through it can be followed.
    vul::tools::SettingsFieldMap linkedMap;
    vul::tools::BuildSettingsFieldMap(Linked::serid, Linked::serid, env.registry.get(), linkedMap);
    for (const auto& key : std::vector<std::pair<std::uint32_t, std::string>>{{Linked::serid, "Depth"},
                                                                              {Linked::serid, "Next"},
                                                                              {Linked::serid, "Extra"},
                                                                              {Chain::serid, "Depth"},
                                                                              {Chain::serid, "Next"}})
        EXPECT_EQ(linkedMap.count(key), 1u) << std::hex << key.first << " " << key.second;
    // Three entries under Linked and two under Chain. Chain's fields are walked twice, once as the
    // base for owner Linked and once as the type of "Next" for owner Chain. Remembering only the
    // structure, without its owner, would lose one of the two sets.
    EXPECT_EQ(linkedMap.size(), 5u);
    EXPECT_EQ(linkedMap.at({Linked::serid, "Next"}).first, static_cast<std::int32_t>(Chain::serid));
}

// ---- text form of variants

TEST(VariantToString, WritesEachKnownKind) {
    // Narrow strings are converted by the rules of the current locale, so a UTF-8 one is set for
    // this test. Where it is not installed, ok() is false and the check of the byte string is
    // skipped.
    oxa::testing::ScopedLocale locale("en_US.UTF-8");
    using oxa::types::variant_t;
    EXPECT_EQ(VariantToString(variant_t(true)), "Yes");
    EXPECT_EQ(VariantToString(variant_t(false)), "No");
    EXPECT_EQ(VariantToString(variant_t(std::int32_t(-5))), "-5");
    // This value and the two unsigned ones below do not fit a signed 32-bit number, so a
    // conversion through a narrower type would show.
    EXPECT_EQ(VariantToString(variant_t(std::int64_t(-5000000000LL))), "-5000000000");
    EXPECT_EQ(VariantToString(variant_t(std::uint32_t(4000000000u))), "4000000000");
    EXPECT_EQ(VariantToString(variant_t(std::uint64_t(18446744073709551615ull))), "18446744073709551615");
    EXPECT_EQ(VariantToString(variant_t(u"Привет")), "Привет");
    if (locale.ok()) {
        // The byte 0xFF cannot occur in UTF-8 and becomes '?'. The zero byte must not end the
        // text, so both the input and the expected string are given with their length of five.
        const char bytes[] = {'a', '\xff', 'b', '\0', 'c'};
        EXPECT_EQ(VariantToString(variant_t(oxa::types::string8_t(bytes, sizeof bytes, nullptr))),
                  std::string("a?b\0c", 5));
    }
}

TEST(VariantToString, WritesDatesInLocalTime) {
    const char* previous = std::getenv("TZ");
    // The text is copied at once, because setenv may invalidate the pointer from getenv. After
    // this, previous only tells whether the variable was set.
    const std::string saved = previous ? previous : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // 2021-03-04 05:06:07 UTC in ticks since 1601.
    const std::int64_t ticks = (1614834367LL * 10000000LL) + 116444736000000000LL;
    EXPECT_EQ(VariantToString(oxa::types::variant_t(oxa::types::variant_datetime_t{ticks})), "2021-03-04 05:06:07");
    // An unset TZ is removed again and not set to an empty string, since the two can mean
    // different time zones. The tzset call after it makes the C library take up the restored value
    // for later tests.
    if (previous)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

TEST(VariantToString, RefusesOtherKinds) {
    using oxa::types::variant_t;
    // An empty variant is refused and does not give an empty text. A 16-bit integer is refused as
    // well, although 32-bit and 64-bit ones are written, so callers must widen it first.
    const std::vector<variant_t> values = {
        variant_t(),
        variant_t(std::int16_t(1)),
        variant_t(oxa::types::byte_vector_t()),
        variant_t(static_cast<oxa::IObject*>(nullptr)),
        variant_t::MakeReference(variant_t::vt_uint32, nullptr),
    };
    for (const variant_t& value : values) {
        try {
            VariantToString(value);
            // Records the failure without leaving the loop, so the remaining kinds are still tried
            // and the message tells which tag was accepted.
            ADD_FAILURE() << "no exception for tag " << value.type();
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Unknown type in VariantToString");
        }
    }
}

}  // namespace
