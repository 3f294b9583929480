/*
 * Writes small ini files to a temporary directory, has the start-up reader load them, and compares
 * the resulting StartupData and trace folder with the expected values. The fixture's Read takes
 * the ini texts, writes them and returns a fresh record, while the AppSettings object belongs to
 * the fixture and carries over between reads of one test. Tests that need a file to be absent or
 * unreadable skip Read and call ReadStartupData themselves. The cases fix the forms each value
 * type accepts, what a rejected value leaves behind, and that a parse error in either file applies
 * nothing. The last group covers the choice of the trace folder and the two value translators.
 */
#include "vul_common/product_ini_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "oxa/testing/param_name.h"
#include "oxa/text.h"
#include "vul_common/tests/test_support.h"

namespace {

using vul::loader::Identifier;
using vul::loader::StartupData;
using vul::settings::AppSettings;
using vul::testing::TempDir;
using vul::testing::WriteFile;

// The tests expect acceptance when this id is among the EulaId entries. A near miss below differs
// from it in the last digit alone.
constexpr char kAgreementId[] = "384ad349-5913-44e4-2b88-7a7c1a20302b";

class ProductIniTest : public testing::Test {
protected:
    // Points the three paths the tests depend on into the temporary directory, so a test controls
    // which of the files exist.
    vul::loader::StartupPaths Paths() const
    {
        vul::loader::StartupPaths paths;
        paths.productIni = temp / "mivo.ini";
        paths.agreementsIni = temp / "agreements.ini";
        paths.perUserTraceParent = temp / "mivo-user/";
        return paths;
    }

    // Reads as an ordinary user would, so the trace folder goes to the temporary parent.
    StartupData Read(const std::string& product, const std::string* agreements = nullptr)
    {
        // The product file is written on every call. The agreements file is neither written nor
        // removed when the pointer is null, so one from an earlier call in the same test would
        // still be read.
        WriteFile(temp / "mivo.ini", product);
        if (agreements)
            WriteFile(temp / "agreements.ini", *agreements);
        // A new record per call means that a key missing from the text, or rejected, shows its
        // default in the result.
        StartupData data;
        vul::loader::ReadStartupData(settings, &data, Paths(), 1000);
        return data;
    }

    // The setting is stored as UTF-16; converting it lets the tests compare it with ordinary
    // paths.
    std::string TraceFolder() const { return oxa::text::Utf16ToUtf8(settings.traceFolder); }

    TempDir temp;
    // Shared by every read of a test. The reader changes its trace folder in place, and
    // TraceFolder() looks at the outcome.
    AppSettings settings;
};

TEST_F(ProductIniTest, NoFilesKeepsTheDefaults)
{
    // Read would create mivo.ini, so the reader is called directly here with neither file present.
    StartupData data;
    vul::loader::ReadStartupData(settings, &data, Paths(), 1000);
    // An untouched record supplies the expected numbers, so this test need not change when a
    // default does.
    const StartupData defaults;
    EXPECT_FALSE(data.eulaAccepted);
    EXPECT_STREQ(data.locale.c_str(), "en_US.UTF-8");
    EXPECT_STREQ(data.uiLanguage.c_str(), "en");
    EXPECT_EQ(data.wtpFwMark, defaults.wtpFwMark);
    EXPECT_EQ(data.pingInterval, defaults.pingInterval);
    EXPECT_EQ(data.machineId, defaults.machineId);
}

TEST_F(ProductIniTest, EveryKey)
{
    const std::string agreements = std::string("[AcceptedAgreement]\nEulaId=") + kAgreementId + "\n";
    // One text mixes a comment line, quoted and bare values, differing letter case and a section
    // the reader doesn't know. Nearly every value differs from its default, so a key that was not
    // applied shows up.
    const StartupData data = Read("; product settings\n"
                                  "[General]\n"
                                  "ExecArgMax=7\n"
                                  "ExecEnvMax=-3\n"
                                  "PackageType=\"deb\"\n"
                                  "UseFanotify=yes\n"
                                  "Locale=\"ru_RU.UTF-8\"\n"
                                  "PCID={00112233-4455-6677-8899-aabbccddeeff}\n"
                                  "MachineId=0123abcd-0000-1111-2222-333344445555\n"
                                  "ScanMemoryLimit=123456789012\n"
                                  "CoreDumps=false\n"
                                  "StartupTraces=TRUE\n"
                                  "AdditionalDNSLookup=1\n"
                                  "[Watchdog]\n"
                                  "PingInterval=1500\n"
                                  "[Network]\n"
                                  "WtpFwMark=0x300\n"
                                  "NtpFwMark=400\n"
                                  "BypassFwMark=0X10\n"
                                  "BypassNflogMark=ff\n"
                                  "ProxyRouteTable=202\n"
                                  "[Vela]\n"
                                  "AuditFIFOPath=\"/run/audit fifo\"\n"
                                  "[Unknown]\n"
                                  "Key=ignored\n",
                                  &agreements);
    EXPECT_TRUE(data.eulaAccepted);
    EXPECT_EQ(data.execArgMax, 7);
    EXPECT_EQ(data.execEnvMax, -3);
    EXPECT_STREQ(data.packageType.c_str(), "deb");
    EXPECT_TRUE(data.useFanotify);
    EXPECT_STREQ(data.locale.c_str(), "ru_RU.UTF-8");
    // No key sets the interface language directly: it follows from the locale, here "ru" out of
    // ru_RU.UTF-8.
    EXPECT_STREQ(data.uiLanguage.c_str(), "ru");
    // The bytes stand in the order of the text: the first group 00112233 gives 00 11 22 33,
    // without the byte swapping that some GUID layouts apply to the leading groups.
    EXPECT_EQ(data.pcid, (Identifier{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, 0xcc,
                                     0xdd, 0xee, 0xff}));
    EXPECT_EQ(data.machineId, (Identifier{0x01, 0x23, 0xab, 0xcd, 0x00, 0x00, 0x11, 0x11, 0x22, 0x22, 0x33, 0x33,
                                          0x44, 0x44, 0x55, 0x55}));
    // The value is above 4294967295, so it would be cut short if it passed through a 32-bit type.
    EXPECT_EQ(data.scanMemoryLimit, 123456789012u);
    EXPECT_FALSE(data.coreDumps);
    EXPECT_TRUE(data.startupTraces);
    EXPECT_TRUE(data.additionalDnsLookup);
    EXPECT_EQ(data.pingInterval, 1500);
    // The marks are read as hexadecimal with or without a prefix: 400 gives 0x400, which is 1024,
    // and ff gives 255. PingInterval and ProxyRouteTable are decimal, so 202 stays 202.
    EXPECT_EQ(data.wtpFwMark, 0x300);
    EXPECT_EQ(data.ntpFwMark, 0x400);
    EXPECT_EQ(data.bypassFwMark, 0x10);
    EXPECT_EQ(data.bypassNflogMark, 0xff);
    EXPECT_EQ(data.proxyRouteTable, 202);
    EXPECT_STREQ(data.auditFifoPath.c_str(), "/run/audit fifo");
    // Untouched by the files.
    EXPECT_STREQ(data.controlSocketPath.c_str(), "/var/run/bl4control");
}

// One key with one value, and a predicate on the record that results. A predicate instead of an
// expected value lets fields of different types share one table.
struct ValueCase {
    const char* section;
    const char* key;
    const char* value;
    std::function<bool(const StartupData&)> check;
    // Serves as the failure message and, together with the key, as the test's name.
    const char* what;
};

class ProductIniValues : public ProductIniTest, public testing::WithParamInterface<ValueCase> {};

TEST_P(ProductIniValues, ValueForms)
{
    const ValueCase& c = GetParam();
    // Builds a file with a single entry, for example "[Network]", then "WtpFwMark=300", so nothing
    // else in the text can affect the outcome.
    const StartupData data = Read(std::string("[") + c.section + "]\n" + c.key + "=" + c.value + "\n");
    EXPECT_TRUE(c.check(data)) << c.what;
}

// The bytes that the bare and the braced, upper-case form of the same id must both give.
const Identifier kMachineId{0x01, 0x23, 0xab, 0xcd, 0x00, 0x00, 0x11, 0x11,
                            0x22, 0x22, 0x33, 0x33, 0x44, 0x44, 0x55, 0x55};

// A mark is read up to the first character that isn't a hex digit: 300zz gives 0x300, which is
// 768. Without any digit, or above 7FFFFFFF, it stays at 256. Decimal values are stricter: 15s
// leaves 2000 and 12x leaves 8192, though blanks around a number are accepted. For "1 2" the
// expected 1 is also the default of ExecArgMax. The word "on" ends as false and "00" as true, so
// an unknown boolean word isn't turned into one fixed value. A malformed id leaves the identifier
// empty.
INSTANTIATE_TEST_SUITE_P(
    Keys, ProductIniValues,
    testing::Values(
        ValueCase{"General", "Locale", "\"ru_RU.UTF-8\"",
                  [](const StartupData& d) { return std::string(d.locale.c_str()) == "ru_RU.UTF-8" && std::string(d.uiLanguage.c_str()) == "ru"; },
                  "quoted ru locale"},
        ValueCase{"General", "Locale", "de_DE.UTF-8",
                  [](const StartupData& d) { return std::string(d.locale.c_str()) == "de_DE.UTF-8" && std::string(d.uiLanguage.c_str()) == "en"; },
                  "unsupported language"},
        ValueCase{"General", "Locale", "\"", [](const StartupData& d) { return std::string(d.locale.c_str()) == "\""; },
                  "a lone quote stays"},
        ValueCase{"General", "Locale", "C", [](const StartupData& d) { return std::string(d.uiLanguage.c_str()) == "en"; },
                  "no language"},
        ValueCase{"Network", "WtpFwMark", "0x300", [](const StartupData& d) { return d.wtpFwMark == 768; }, "hex with 0x"},
        ValueCase{"Network", "WtpFwMark", "300", [](const StartupData& d) { return d.wtpFwMark == 768; }, "hex without 0x"},
        ValueCase{"Network", "WtpFwMark", "300zz", [](const StartupData& d) { return d.wtpFwMark == 768; }, "hex stops at other"},
        ValueCase{"Network", "WtpFwMark", "zz", [](const StartupData& d) { return d.wtpFwMark == 256; }, "not hex"},
        ValueCase{"Network", "WtpFwMark", "80000000", [](const StartupData& d) { return d.wtpFwMark == 256; }, "above int32"},
        ValueCase{"Network", "WtpFwMark", "7FFFFFFF", [](const StartupData& d) { return d.wtpFwMark == 0x7FFFFFFF; }, "largest"},
        ValueCase{"Watchdog", "PingInterval", "15s", [](const StartupData& d) { return d.pingInterval == 2000; }, "unit"},
        ValueCase{"Watchdog", "PingInterval", "  1500  ", [](const StartupData& d) { return d.pingInterval == 1500; }, "blanks"},
        ValueCase{"Watchdog", "PingInterval", "2147483648", [](const StartupData& d) { return d.pingInterval == 2000; }, "overflow"},
        ValueCase{"Watchdog", "PingInterval", "", [](const StartupData& d) { return d.pingInterval == 2000; }, "empty"},
        ValueCase{"General", "UseFanotify", "YES", [](const StartupData& d) { return d.useFanotify; }, "YES"},
        ValueCase{"General", "UseFanotify", "on", [](const StartupData& d) { return !d.useFanotify; }, "on"},
        ValueCase{"General", "UseFanotify", "", [](const StartupData& d) { return !d.useFanotify; }, "empty bool"},
        ValueCase{"General", "CoreDumps", "0", [](const StartupData& d) { return !d.coreDumps; }, "0"},
        ValueCase{"General", "CoreDumps", "00", [](const StartupData& d) { return d.coreDumps; }, "00 is not 0"},
        ValueCase{"General", "CoreDumps", "No", [](const StartupData& d) { return !d.coreDumps; }, "No"},
        ValueCase{"General", "ScanMemoryLimit", "12x", [](const StartupData& d) { return d.scanMemoryLimit == 8192; }, "bad uint64"},
        ValueCase{"General", "MachineId", "0123abcd-0000-1111-2222-333344445555",
                  [](const StartupData& d) { return d.machineId == kMachineId; }, "guid"},
        ValueCase{"General", "MachineId", "{0123ABCD-0000-1111-2222-333344445555}",
                  [](const StartupData& d) { return d.machineId == kMachineId; }, "guid in braces, upper case"},
        ValueCase{"General", "MachineId", "{0123abcd-0000-1111-2222-333344445555",
                  [](const StartupData& d) { return d.machineId == Identifier{}; }, "one brace"},
        ValueCase{"General", "MachineId", "0123abcd-0000-1111-2222-33334444555",
                  [](const StartupData& d) { return d.machineId == Identifier{}; }, "group one digit short"},
        ValueCase{"General", "MachineId", "0123abcd-0000-1111-2222-33334444555g",
                  [](const StartupData& d) { return d.machineId == Identifier{}; }, "not a hex digit"},
        ValueCase{"General", "MachineId", "0123abcd+0000-1111-2222-333344445555",
                  [](const StartupData& d) { return d.machineId == Identifier{}; }, "wrong separator"},
        ValueCase{"General", "ExecArgMax", "+12", [](const StartupData& d) { return d.execArgMax == 12; }, "sign"},
        ValueCase{"General", "ExecArgMax", "1 2", [](const StartupData& d) { return d.execArgMax == 1; }, "two numbers"}),
    [](const testing::TestParamInfo<ValueCase>& info) {
        // GoogleTest requires unique names within a suite, so two cases for the same key need
        // different descriptions.
        return oxa::testing::ParamName(std::string(info.param.key) + " " + info.param.what);
    });

// The id matches regardless of letter case, as one entry of a list separated by semicolons, and
// inside quotes.
TEST_F(ProductIniTest, Agreement)
{
    std::string upper = kAgreementId;
    // toupper is undefined for negative values other than EOF, which a plain char can hold; hence
    // the cast to unsigned char first.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Each row holds the agreements text and the expected answer, with "1" for accepted and "0"
    // for not accepted.
    const std::string cases[][2] = {
        {"[AcceptedAgreement]\nEulaId=" + upper + "\n", "1"},
        {std::string("[AcceptedAgreement]\nEulaId=old;") + kAgreementId + ";other\n", "1"},
        {std::string("[AcceptedAgreement]\nEulaId=\"") + kAgreementId + "\"\n", "1"},
        {"[AcceptedAgreement]\nEulaId=384ad349-5913-44e4-2b88-7a7c1a20302c\n", "0"},
        {"[AcceptedAgreement]\nEulaId=\n", "0"},
        {"[Other]\nEulaId=x\n", "0"},
    };
    for (const auto& c : cases) {
        // The product file needs at least one entry here: with an empty one even a matching id
        // would not count, as the next test shows.
        const StartupData data = Read("[General]\nExecArgMax=2\n", &c[0]);
        EXPECT_EQ(data.eulaAccepted, c[1] == std::string("1")) << c[0];
    }
}

// Acceptance depends on both files: a matching id has no effect while the product file is missing
// or holds no entry.
TEST_F(ProductIniTest, AgreementWithoutProductIniIsNotAccepted)
{
    // Written directly, because Read would create the product file that has to be missing in the
    // first half.
    WriteFile(temp / "agreements.ini", std::string("[AcceptedAgreement]\nEulaId=") + kAgreementId + "\n");
    StartupData data;
    vul::loader::ReadStartupData(settings, &data, Paths(), 1000);
    EXPECT_FALSE(data.eulaAccepted);

    // An empty product file has no entry either.
    WriteFile(temp / "mivo.ini", "; only a comment\n");
    // The file now exists and parses, but a comment adds nothing to the tree, so the result is the
    // same as for a missing file.
    vul::loader::ReadStartupData(settings, &data, Paths(), 1000);
    EXPECT_FALSE(data.eulaAccepted);
}

// Parsing is all or nothing. In three of the texts ExecArgMax=5 comes before the faulty line and
// still must not reach the record.
TEST_F(ProductIniTest, FileThatDoesNotParseAppliesNothing)
{
    const std::string agreements = std::string("[AcceptedAgreement]\nEulaId=") + kAgreementId + "\n";
    const std::string broken[] = {
        "[General]\nExecArgMax=5\nExecArgMax=6\n",       // duplicate key
        "[General]\nExecArgMax=5\n[General]\nLocale=x\n",  // duplicate section
        "[General\nExecArgMax=5\n",                       // no closing bracket
        "[General]\nExecArgMax=5\nno equals sign\n",      // line without '='
    };
    for (const std::string& text : broken) {
        // The agreements text is valid each time, so the refusal below can come from the product
        // file alone.
        const StartupData data = Read(text, &agreements);
        // 1 is the default; 5 or 6 would mean that part of a broken file had been applied.
        EXPECT_EQ(data.execArgMax, 1) << text;
        EXPECT_FALSE(data.eulaAccepted) << text;
    }

    // A broken agreements file stops everything as well: both are read before anything is applied.
    const std::string brokenAgreements = "[AcceptedAgreement]\nEulaId=a\nEulaId=b\n";
    // Now the product file is the valid one, and its 5 must be held back because of the duplicate
    // key in the other file.
    const StartupData data = Read("[General]\nExecArgMax=5\n", &brokenAgreements);
    EXPECT_EQ(data.execArgMax, 1);
}

TEST_F(ProductIniTest, ProductIniThatCannotBeOpenedAppliesNothing)
{
    // A directory in the file's place exists but can't be read as text. Unlike removed read
    // permission, this also stops a test that runs as root.
    ASSERT_EQ(::mkdir((temp / "mivo.ini").c_str(), 0700), 0);
    StartupData data;
    // 42 is neither the default nor a value from a file, so finding it afterwards shows that the
    // reader did not reset the record either.
    data.execArgMax = 42;
    vul::loader::ReadStartupData(settings, &data, Paths(), 1000);
    EXPECT_EQ(data.execArgMax, 42);
}

// TopLevel is no setting the record knows, so it changes no value; its effect is that the product
// file no longer counts as empty.
TEST_F(ProductIniTest, KeysBeforeTheFirstSectionCount)
{
    const StartupData data = Read("TopLevel=1\n");
    EXPECT_EQ(data.execArgMax, 1);
    StartupData other;
    WriteFile(temp / "mivo.ini", "TopLevel=1\n");
    WriteFile(temp / "agreements.ini", std::string("[AcceptedAgreement]\nEulaId=") + kAgreementId + "\n");
    vul::loader::ReadStartupData(settings, &other, Paths(), 1000);
    EXPECT_TRUE(other.eulaAccepted) << "a top-level key makes the product tree non-empty";
}

// The trace folder of ordinary users lies below a parent that every user shares; the reader only
// chooses the path.
class TraceFolderTest : public ProductIniTest {
protected:
    // Without a trailing slash, for example ".../mivo-user/1000"; the comparisons below are exact,
    // so this matters.
    std::string UserFolder(std::uint32_t uid) const { return temp / ("mivo-user/" + std::to_string(uid)); }
    // The uid is an argument, so both the root and the ordinary case can be tested whatever user
    // runs the program.
    void Fix(std::uint32_t uid) { vul::loader::FixTraceFolder(settings, uid, temp / "mivo-user/"); }
};

TEST_F(TraceFolderTest, UserGetsAFolderOfItsOwn)
{
    Fix(1000);
    EXPECT_EQ(TraceFolder(), UserFolder(1000));
    struct stat status {};
    // A failing lstat on the parent shows that choosing the path created no directory, not even
    // the shared one.
    EXPECT_NE(::lstat((temp / "mivo-user").c_str(), &status), 0) << "created only when traces are wanted";
}

TEST_F(TraceFolderTest, UserIgnoresAWritableCommonFolder)
{
    // This folder exists and can be written, so a check for write access alone would keep it. For
    // an ordinary uid it still has to be replaced.
    settings.traceFolder = oxa::text::Cast<oxa::types::string16_t>(temp.Path() + "/");
    Fix(1000);
    EXPECT_EQ(TraceFolder(), UserFolder(1000));
}

// For uid 0 a usable folder stays exactly as configured, including its trailing slash.
TEST_F(TraceFolderTest, RootKeepsAWritableFolder)
{
    settings.traceFolder = oxa::text::Cast<oxa::types::string16_t>(temp.Path() + "/");
    Fix(0);
    EXPECT_EQ(TraceFolder(), temp.Path() + "/");

    // Missing: root falls back to a per-user folder too.
    settings.traceFolder = oxa::text::Cast<oxa::types::string16_t>(temp / "missing/");
    Fix(0);
    EXPECT_EQ(TraceFolder(), UserFolder(0));
}

// The folder is settled even when there is no file to read, so a start without configuration
// doesn't keep the common default.
TEST_F(TraceFolderTest, ReadStartupDataFixesTheFolderWithoutIniFiles)
{
    StartupData data;
    vul::loader::ReadStartupData(settings, &data, Paths(), 1000);
    EXPECT_EQ(TraceFolder(), UserFolder(1000));
}

TEST(IniTranslators, BoolAndQuotedText)
{
    const vul::loader::IniBoolTranslator boolean;
    EXPECT_EQ(boolean.get_value("True"), boost::optional<bool>(true));
    EXPECT_EQ(boolean.get_value("1"), boost::optional<bool>(true));
    EXPECT_EQ(boolean.get_value("FALSE"), boost::optional<bool>(false));
    // An empty optional means "no value", which is different from false: "2" and the empty text
    // are rejected, not read as a boolean.
    EXPECT_EQ(boolean.get_value("2"), boost::none);
    EXPECT_EQ(boolean.get_value(""), boost::none);

    const vul::loader::IniStringTranslator text;
    EXPECT_EQ(*text.get_value("\"a b\""), "a b");
    // Two quotes are a complete pair around nothing and give an empty text, not a rejected value.
    EXPECT_EQ(*text.get_value("\"\""), "");
    // A single quote is both the first and the last character. Removing a pair needs a length of
    // at least two, so it stays.
    EXPECT_EQ(*text.get_value("\""), "\"");
    EXPECT_EQ(*text.get_value("\"a"), "\"a");
    // One pair is removed and no more: the outer quotes go, the inner ones remain part of the
    // text.
    EXPECT_EQ(*text.get_value("\"\"x\"\""), "\"x\"");
}

}  // namespace
