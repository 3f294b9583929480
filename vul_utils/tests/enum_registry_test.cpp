// Conversions between values and names: per enumeration and by setting or field name.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <functional>
#include <locale>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "vul_utils/enum_registry.h"
#include "vul_utils/tests/table_views.h"

namespace {

using namespace vul::types;
using vul::types::testing::RegistryTables;
using vul::types::testing::TableView;

// Runs f and gives the text of the std::runtime_error it throws ("" when it throws nothing).
std::string RuntimeErrorOf(const std::function<void()>& f) {
    // An exception of another type is not caught here and reaches the test framework, which
    // reports it as a failure. The message is copied into the returned string before the exception
    // object goes away.
    try {
        f();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return std::string();
}

// Works on its own copy of the text, so the caller's name stays as it was. The cast to unsigned
// char is required because std::toupper is undefined for a negative char.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The counterpart of Upper, with the same cast for the same reason. Together they give the two
// extreme spellings of a table name.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The name that a value's first table entry gives, "" for a value without an entry.
std::string FirstNameOf(const TableView& table, uint32_t value) {
    // The scan runs front to back and stops at the first hit, so table order decides between two
    // names of one value: for Action value 0, Disinfect wins over Cure. It uses the table alone,
    // which gives the tests an expectation that does not depend on the conversions being checked.
    for (const ValueName& e : table) {
        if (static_cast<uint32_t>(e.value) == value) return std::string(e.name);
    }
    return std::string();
}

// Detects at compile time whether ToString accepts a T. This general form answers no.
template <typename T, typename = void>
struct HasToString : std::false_type {};
// Chosen only when the call inside decltype is well formed. Otherwise substitution fails quietly
// and the general form stays in force. An argument that reaches a deleted overload also counts as
// not convertible.
template <typename T>
struct HasToString<T, std::void_t<decltype(ToString(std::declval<T>()))>> : std::true_type {};

// A plain number has no enumeration: it must not quietly become the bool overload.
static_assert(!HasToString<int>::value);
// Integers convert to bool implicitly, so a bare ToString(bool) overload would accept a uint32_t
// and turn 7 into "Yes". This assertion stops the build if that becomes possible.
static_assert(!HasToString<uint32_t>::value);
static_assert(HasToString<bool>::value);
static_assert(HasToString<EventName::Type>::value);
// Enumerations converted only by field name have no overload of their own.
static_assert(!HasToString<RotatePeriod::Type>::value);
// An unscoped enumeration converts to bool just as an integer does, so a missing overload alone
// would not keep these types out. The assertion checks that the call is really rejected.
static_assert(!HasToString<MulticastListMode::Type>::value);
static_assert(!HasToString<CertificateVerificationPolicy::Type>::value);
static_assert(!HasToString<FileInterceptorType::Type>::value);

// Both columns are strings worked out while the table is built, so a ToString call that threw
// would end the test before the first comparison. The rows with an empty expectation fix the rule
// that a number without a name gives "" and is not an error.
TEST(EnumToString, NamesValuesGapsAndBeyond) {
    struct Case {
        std::string actual;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {ToString(Action::Disinfect), "Disinfect"},
        {ToString(Action::Cure), "Disinfect"},  // one value, its first name
        {ToString(Action::Remove), "Remove"},
        {ToString(true), "Yes"},
        {ToString(false), "No"},
        {ToString(YesNo::Yes), "Yes"},
        {ToString(EventName::IntegrityCheckFailed), "IntegrityCheckFailed"},
        {ToString(EventName::Type(7)), ""},
        {ToString(EventName::Type(44)), ""},
        {ToString(EventName::Type(132)), ""},
        {ToString(EventName::Type(151)), ""},
        {ToString(EventName::Type(-1)), ""},  // an event record before its type is set
        {ToString(AdditionalName::Type(49)), ""},
        {ToString(AdditionalName::Type(144)), ""},
        {ToString(AdditionalName::Type(148)), ""},
        {ToString(DeviceClass::Type(8)), ""},
        {ToString(DeviceClass::Type(12)), ""},
        {ToString(DeviceClass::SoundAdapter), "SoundAdapter"},
        {ToString(DangerLevel::Type(6)), ""},
        {ToString(Role::Type(0)), ""},
        {ToString(ScanPriority::Type(0)), ""},
        {ToString(NetworkAdapterAccess::Type(1)), ""},
        {ToString(TavUsage::No), "No"},
        {ToString(TavState::Off), "Off"},
        {ToString(TavUsage::Extended), "Extended"},
        {ToString(TavState::Basic), "Basic"},
        {ToString(TraceLevel::MediumDetailed), "MediumDetailed"},
    };
    // The index is printed because several rows share the expectation "", and the two strings
    // would not tell which of them failed.
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(cases[i].actual, cases[i].expected) << "case " << i;
    }
}

// FromString returns the typed value, while ValueFromString takes the enumeration by field name
// and returns the number as decimal text.
TEST(EnumFromString, IgnoresLetterCaseAndKnowsEverySecondName) {
    EXPECT_EQ(FromString<DangerLevel::Type>("critical"), DangerLevel::Critical);
    EXPECT_EQ(FromString<DangerLevel::Type>("INFORMATIONAL"), DangerLevel::Informational);
    EXPECT_EQ(FromString<EventName::Type>("mivo4networksintegrationwithoutclientcertificate"),
              EventName::MIVO4NetworksIntegrationWithoutClientCertificate);
    EXPECT_EQ(FromString<AdditionalName::Type>("ParentProcessName"), AdditionalName::ParentProcessName);
    EXPECT_EQ(FromString<TraceLevel::Type>("none"), TraceLevel::None);
    EXPECT_TRUE(FromString<bool>("yes"));
    EXPECT_FALSE(FromString<bool>("NO"));
    // Reading accepts either name of value 0, but writing gives just the first. "Cure" therefore
    // becomes "0" when read and comes back as "Disinfect", so a round trip keeps the value and not
    // necessarily the spelling.
    EXPECT_EQ(ValueFromString("Action", "Cure"), "0");
    EXPECT_EQ(ValueFromString("Action", "CURE"), "0");
    EXPECT_EQ(ValueFromString("Action", "disinfect"), "0");
}

// The message names the enumeration and repeats the rejected text unchanged, including its spaces.
// Changing the wording of the exception breaks these comparisons.
TEST(EnumFromString, UnknownNamesThrowTheEnumerationsMessage) {
    struct Case {
        std::function<void()> call;
        const char* message;
    };
    // The conversions sit in lambdas so that they run one at a time inside RuntimeErrorOf, not
    // while the table is built. "true" is refused because the bool names are Yes and No. "Off" is
    // refused for TavUsage although TavState has that name, so the two name tables must stay
    // separate.
    const std::vector<Case> cases = {
        {[] { FromString<bool>("true"); }, "There is no such 'bool' value: true"},
        {[] { FromString<DangerLevel::Type>("Severe"); }, "There is no such 'DangerLevel::Type' value: Severe"},
        {[] { FromString<Initiator::Type>("x"); }, "There is no such 'Initiator::Type' value: x"},
        {[] { FromString<TraceLevel::Type>("Verbose"); }, "There is no such 'TraceLevel::Type' value: Verbose"},
        {[] { FromString<AdditionalName::Type>("Nope"); }, "There is no such 'AdditionalName::Type' value: Nope"},
        {[] { FromString<TavUsage::Type>("Off"); }, "There is no such 'TavUsage::Type' value: Off"},
        {[] { FromString<EncryptedConnectionsScanErrorAction::Type>("a"); },
         "There is no such 'EncryptedConnectionsScanErrorAction::Type' value: a"},
        {[] { FromString<MonitorNetworkPorts::Type>("b"); }, "There is no such 'MonitorNetworkPorts::Type' value: b"},
        {[] { FromString<InterceptorProtectionMode::Type>("c"); },
         "There is no such 'InterceptorProtectionMode::Type' value: c"},
        {[] { FromString<ContainerScanAction::Type>("d"); }, "There is no such 'ContainerScanAction::Type' value: d"},
        {[] { FromString<ImageAction::Type>("e"); }, "There is no such 'ImageAction::Type' value: e"},
        {[] { FromString<AppControlMode::Type>("f"); }, "There is no such 'AppControlMode::Type' value: f"},
        {[] { FromString<AppControlRulesAction::Type>("g"); }, "There is no such 'AppControlRulesAction::Type' value: g"},
        {[] { FromString<AppControlRuleStatus::Type>("h"); }, "There is no such 'AppControlRuleStatus::Type' value: h"},
        {[] { FromString<EventName::Type>("i"); }, "There is no such 'EventName::Type' value: i"},
        {[] { FromString<FilesystemType::Type>(" Local"); }, "There is no such 'FilesystemType::Type' value:  Local"},
        // The whole text counts: no trimming, no prefix match.
        {[] { FromString<DangerLevel::Type>("Critical "); }, "There is no such 'DangerLevel::Type' value: Critical "},
        {[] { FromString<DangerLevel::Type>("Crit"); }, "There is no such 'DangerLevel::Type' value: Crit"},
        {[] { FromString<DangerLevel::Type>(""); }, "There is no such 'DangerLevel::Type' value: "},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // A call that throws nothing yields "", which differs from each message in the table, so a
        // missing exception fails here too.
        EXPECT_EQ(RuntimeErrorOf(cases[i].call), cases[i].message) << "case " << i;
    }
}

// Walks from field name to table position to table entries and checks both directions for each
// entry. The expectations come from the raw tables, not from the conversions themselves.
TEST(EnumConversions, EverySettingNameRoundTripsEveryValueOfItsEnumeration) {
    // Fixes the number of field names. Without it an empty or shortened map would let the loop
    // pass while checking little or nothing. Adding or removing a field name means updating this
    // count.
    ASSERT_EQ(FieldEnumMap.size(), 154u);
    for (const auto& [field, position] : FieldEnumMap) {
        SCOPED_TRACE(field);
        // Must come before the indexing on the next line. A position outside the tables ends the
        // test here and does not read past the end.
        ASSERT_LT(position, RegistryTables().size());
        const TableView& table = RegistryTables()[position];
        for (const ValueName& e : table) {
            const uint32_t value = static_cast<uint32_t>(e.value);
            const std::string name(e.name);
            // The result is compared with the first name of the value, not with the entry's own
            // name. For the Action entry Cure, value is 0 and written is "Disinfect", so comparing
            // with name would fail on a correct conversion.
            const std::string written = FieldValueToString(field, value);
            EXPECT_EQ(written, FirstNameOf(table, value));
            // Reads back the text just written, then the entry's own name and its two extreme
            // spellings. For a second name this is where both names are shown to lead to the same
            // number.
            EXPECT_EQ(ValueFromString(field, written), std::to_string(value));
            EXPECT_EQ(ValueFromString(field, name), std::to_string(value));
            EXPECT_EQ(ValueFromString(field, Upper(name)), std::to_string(value));
            EXPECT_EQ(ValueFromString(field, Lower(name)), std::to_string(value));
            // The same conversion with the number given as text, which has to agree with the
            // numeric form above.
            EXPECT_EQ(ValueToString(field, std::to_string(value)), written);
        }
    }
}

// Complements the round trip: it visits the numbers that the tables leave out, both between
// entries and after the last one.
TEST(EnumConversions, UnnamedValuesOfEverySettingNameGiveTheEmptyText) {
    for (const auto& [field, position] : FieldEnumMap) {
        SCOPED_TRACE(field);
        const TableView& table = RegistryTables()[position];
        // The last entry's value is the upper end of the search. The table needs at least one
        // entry, because size - 1 would wrap around for an empty one.
        const uint32_t last = static_cast<uint32_t>(table.entries[table.size - 1].value);
        // Goes one step past the last value. With entries for 0 and 2 the loop visits 0 to 3 and
        // checks 1 and 3.
        for (uint32_t v = 0; v <= last + 1; ++v) {
            if (FirstNameOf(table, v).empty()) {
                EXPECT_EQ(FieldValueToString(field, v), "") << v;
            }
        }
        // Checked without the FirstNameOf condition, so it also requires that the number after the
        // last entry has no name.
        EXPECT_EQ(FieldValueToString(field, last + 1), "");
        // The largest 32-bit number, which is also what -1 becomes when stored as unsigned. It
        // must give "" and not index outside a table.
        EXPECT_EQ(FieldValueToString(field, 0xFFFFFFFFu), "");
    }
}

TEST(EnumConversions, EveryTypedOverloadAgreesWithItsTable) {
    // Each typed overload reads the entry at its enumeration's registry position.
    auto check = [](auto typeTag, const TableView& table) {
        using Type = typename decltype(typeTag)::type;
        // The type arrives as a tag object because a lambda parameter can carry a type only
        // through an argument. Comparing with FirstNameOf handles entries that share a value.
        for (const ValueName& e : table) {
            EXPECT_EQ(ToString(static_cast<Type>(e.value)), FirstNameOf(table, static_cast<uint32_t>(e.value)))
                << table.enumeration;
        }
        const int32_t last = table.entries[table.size - 1].value;
        // One past the last entry has to give "" through the typed overload as well.
        EXPECT_EQ(ToString(static_cast<Type>(last + 1)), "") << table.enumeration;
    };
// Enumerations marked 0 in the registry list expand to nothing. They have no ToString overload, so
// a call written for them would not compile.
#define VUL_TEST_CHECK_0(Enum)
// The semicolon belongs to the macro so that consecutive expansions form separate statements. The
// position is looked up through RegistryPositionOf, the same constant other code uses to reach an
// enumeration's element.
#define VUL_TEST_CHECK_1(Enum) check(std::common_type<Enum::Type>(), RegistryTables()[RegistryPositionOf<Enum>]);
// Pasting joins the third argument to the macro name, so the list has to pass a literal 0 or 1
// there. An expression would not form a valid macro name.
#define VUL_TEST_CHECK(position, Enum, hasToString) VUL_TEST_CHECK_##hasToString(Enum)
    // Expands inside the function body, where check is in scope, so an enumeration added to the
    // list with a 1 is tested without a change here.
    VUL_TYPES_REGISTRY(VUL_TEST_CHECK)
#undef VUL_TEST_CHECK
#undef VUL_TEST_CHECK_1
#undef VUL_TEST_CHECK_0
}

// The field name selects the enumeration. A field without one gets its number back in decimal, so
// the function has an answer for unknown fields too.
TEST(FieldValueToString, ByFieldName) {
    EXPECT_EQ(FieldValueToString("TraceLevel", 2), "Detailed");
    EXPECT_EQ(FieldValueToString("EventType", 1), "TaskStateChanged");
    EXPECT_EQ(FieldValueToString("PrevTaskState", 6), "Stopped");
    EXPECT_EQ(FieldValueToString("TavStatisticsAcceptance", 1), "Denied");
    EXPECT_EQ(FieldValueToString("SystemDrive", 1), "Yes");
    EXPECT_EQ(FieldValueToString("Access", 0), "Block");  // a device rule's access
    EXPECT_EQ(FieldValueToString("Role", 1), "1");         // no enumeration behind the field
    // Field names are matched with their letter case, unlike value names. "tracelevel" is
    // therefore an unknown field and 7 stays "7".
    EXPECT_EQ(FieldValueToString("tracelevel", 7), "7");
    // The largest value has to be printed as unsigned; a signed conversion would give "-1".
    EXPECT_EQ(FieldValueToString("TimeLimit", 4294967295u), "4294967295");
    EXPECT_EQ(FieldValueToString("", 0), "0");
}

TEST(ValueToString, NumberLikeTextsAreConvertedOthersKept) {
    struct Case {
        const char* field;
        const char* text;
        const char* expected;
    };
    // A text that reads as a number is converted through its field; other text is returned
    // unchanged. "007" for an unknown field reads as 7 and is printed as "7", so its zeros are
    // lost, while "4294967296" does not fit 32 bits and is kept as text. "-1" wraps to 4294967295,
    // which TimeLimit prints and the enumerated UseTAV answers with "".
    const std::vector<Case> cases = {
        {"UseScanArea", "1", "Yes"},
        {"UseScanArea", "2", ""},
        {"FirstAction", "0", "Disinfect"},
        {"TraceLevel", "Detailed", "Detailed"},
        {"TimeLimit", "Detailed", "Detailed"},
        {"TimeLimit", "-1", "4294967295"},
        {"NoSuchField", "007", "7"},
        {"NoSuchField", "+7", "7"},
        {"NoSuchField", "-0", "0"},
        {"NoSuchField", "+", "+"},
        {"NoSuchField", "-", "-"},
        {"NoSuchField", "", ""},
        {"NoSuchField", " 1", " 1"},
        {"NoSuchField", "1 ", "1 "},
        {"NoSuchField", "1,000", "1,000"},
        {"NoSuchField", "4294967296", "4294967296"},
        {"NoSuchField", "0x10", "0x10"},
        {"TraceLevel", "+2", "Detailed"},
        {"UseTAV", "-1", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ValueToString(c.field, c.text), c.expected) << c.field << " '" << c.text << "'";
    }
}

TEST(ValueFromString, NamesBecomeNumbersNumericSettingsAreChecked) {
    struct Case {
        const char* field;
        const char* text;
        const char* expected;  // null: throws
    };
    // Three kinds of field behave differently. An enumerated field turns a name into its number
    // and refuses digits. A numeric field checks the text and returns it unchanged, so "+10" and
    // "007" keep their form. Another field, including "blocktime" in the wrong letter case, passes
    // its text through unchecked. Numeric fields refuse a minus sign even for "-0", although
    // ReadUnsignedNumber accepts it.
    const std::vector<Case> cases = {
        {"TraceLevel", "detailed", "2"},
        {"TraceLevel", "Verbose", nullptr},
        {"TraceLevel", "2", nullptr},  // an enumerated setting takes names only
        {"UseTAV", "basic", "2"},
        {"Access", "Allow", "1"},
        {"EventType", "UpdateMessage", "115"},
        {"BlockTime", "+10", "+10"},
        {"BlockTime", "007", "007"},
        {"BlockTime", "4294967295", "4294967295"},
        {"BlockTime", "-1", nullptr},
        {"BlockTime", "-0", nullptr},
        {"BlockTime", "4294967296", nullptr},
        {"BlockTime", "", nullptr},
        {"BlockTime", "ten", nullptr},
        {"BlockTime", " 10", nullptr},
        {"BlockDurationMinutes", "5", "5"},
        {"blocktime", "ten", "ten"},
        {"Path", "/tmp/x", "/tmp/x"},
        {"", "anything", "anything"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " '" + c.text + "'");
        // Null has to be tested first, because comparing a std::string with a null pointer is
        // undefined.
        if (c.expected) {
            EXPECT_EQ(ValueFromString(c.field, c.text), c.expected);
        } else {
            // The message is the same for enumerated and numeric fields and differs from the one
            // FromString gives.
            EXPECT_EQ(RuntimeErrorOf([&] { ValueFromString(c.field, c.text); }),
                      std::string("Invalid value provided: ") + c.text + " for type " + c.field);
        }
    }
}

TEST(ReadUnsignedNumber, ShapeAndRange) {
    struct Case {
        const char* text;
        bool reads;
        uint32_t value;
    };
    // One optional sign, then digits to the end of the text. The range check applies to the digits
    // before the sign: "-4294967295" is in range and wraps to 1, while "-4294967296" is refused
    // although it would wrap to 0. Leading zeros do not count towards the size. The row of twenty
    // nines exceeds even 64 bits, so a wider accumulator alone would not catch it.
    const std::vector<Case> cases = {
        {"", false, 0},
        {"+", false, 0},
        {"-", false, 0},
        {" 1", false, 0},
        {"1 ", false, 0},
        {"+-1", false, 0},
        {"--1", false, 0},
        {"1e3", false, 0},
        {"007", true, 7},
        {"0", true, 0},
        {"-0", true, 0},
        {"+7", true, 7},
        {"-1", true, 4294967295u},
        {"-4294967295", true, 1},
        {"4294967295", true, 4294967295u},
        {"00000000000000000004294967295", true, 4294967295u},
        {"4294967296", false, 0},
        {"-4294967296", false, 0},
        {"99999999999999999999", false, 0},
    };
    for (const Case& c : cases) {
        std::optional<uint32_t> value = ReadUnsignedNumber(c.text);
        EXPECT_EQ(value.has_value(), c.reads) << "'" << c.text << "'";
        // For refused texts the value column is only a filler, and an empty optional must not be
        // dereferenced.
        if (value && c.reads) {
            EXPECT_EQ(*value, c.value) << "'" << c.text << "'";
        }
    }
}

// A ctype facet that upper-cases i to a non-ASCII dotted capital, as a Turkish locale does, and a
// numpunct facet that groups digits by thousands.
class DottedICtype : public std::ctype<char> {
  protected:
    char do_toupper(char c) const override { return c == 'i' ? '\xDD' : std::ctype<char>::do_toupper(c); }
    // The range form is a separate virtual function, so overriding the single-character form alone
    // would leave it with the standard mapping. It sends each character through the override above
    // and returns last, as the facet's interface requires.
    const char* do_toupper(char* first, const char* last) const override {
        for (char* p = first; p != last; ++p) *p = do_toupper(*p);
        return last;
    }
};

class ThousandsNumpunct : public std::numpunct<char> {
  protected:
    char do_thousands_sep() const override { return ','; }
    // The string holds a character with the value 3, not the digit '3'. The last group size
    // repeats, so a stream using this locale prints 1000 as "1,000".
    std::string do_grouping() const override { return "\3"; }
};

// Replaces the global locale of the process for the length of one test.
class ProcessLocale : public ::testing::Test {
  protected:
    void SetUp() override {
        // Starts from the classic locale and swaps in the two facets one after the other. The
        // locale takes ownership of facets created with the default reference count, so nothing
        // here deletes them. The previous global locale is kept for TearDown.
        previous_ = std::locale::global(
            std::locale(std::locale(std::locale::classic(), new DottedICtype), new ThousandsNumpunct));
    }
    // Runs even when an assertion ends the test body early. Without it later tests in the same
    // process would run under the altered locale.
    void TearDown() override { std::locale::global(previous_); }

  private:
    std::locale previous_;
};

TEST_F(ProcessLocale, DoesNotChangeHowNamesAndNumbersAreRead) {
    // Confirms that the altered locale is in force. Otherwise the checks below could pass without
    // testing anything.
    ASSERT_NE(std::use_facet<std::ctype<char>>(std::locale()).toupper('i'), 'I');
    // The text contains a lower-case i. Folding it through the global locale would give the byte
    // 0xDD instead of 'I' and the name would not be found.
    EXPECT_EQ(FromString<EventName::Type>("integritycheckfailed"), EventName::IntegrityCheckFailed);
    EXPECT_EQ(FromString<Initiator::Type>("SCHEDULER"), Initiator::Scheduler);
    EXPECT_EQ(ValueFromString("DetectType", "virus"), "1");
    EXPECT_EQ(ValueFromString("ObjectNotDisinfectedReason", "nonoverwritable"), "9");
    EXPECT_FALSE(ReadUnsignedNumber("1,000").has_value());
    EXPECT_EQ(ValueToString("NoSuchField", "1,000"), "1,000");
    // Guards the writing side: a number printed through a stream with the global locale would come
    // out as "1,000".
    EXPECT_EQ(ValueToString("NoSuchField", "1000"), "1000");
    EXPECT_THROW(ValueFromString("BlockTime", "1,000"), std::runtime_error);
}

TEST(NameLessIgnoringCase, FoldsOnlyAsciiLetters) {
    NameLessIgnoringCase less;
    // Neither spelling is smaller than the other, which is how an ordered container recognises
    // them as the same key.
    EXPECT_FALSE(less("abc", "ABC"));
    EXPECT_FALSE(less("ABC", "abc"));
    EXPECT_TRUE(less("ab", "ABC"));  // a proper prefix is smaller
    EXPECT_FALSE(less("ABC", "ab"));
    EXPECT_TRUE(less("abc", "ABD"));
    EXPECT_TRUE(less("Z", "_"));  // 'Z' < '_' once z is folded
    // 'Z' is 0x5A, '_' is 0x5F and 'z' is 0x7A. The result holds only if folding goes to upper
    // case; folding to lower case would reverse the order and change the sorting of names with
    // underscores.
    EXPECT_TRUE(less("z", "_"));
    // Bytes beyond ASCII are compared as they are.
    EXPECT_TRUE(less("\xE9", "\xF9"));
    // In Latin-1 these two bytes are the capital and small form of one letter. Being ordered shows
    // that they are kept apart.
    EXPECT_TRUE(less("\xC9", "\xE9"));
    EXPECT_FALSE(less("\xE9", "\xC9"));
}

TEST(EnumRegistry, ConcurrentFirstUseBuildsOneRegistry) {
    // The first conversion in this process happens here, from many threads at once.
    constexpr int kThreads = 16;
    // Threads report in through ready and then wait for go, so that their first calls overlap as
    // closely as possible.
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    // Sized before the threads start. Each thread writes only the element with its own index, so
    // no lock is needed as long as the vectors are not resized.
    std::vector<std::string> names(kThreads);
    std::vector<const EnumNameRegistry*> registries(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        // The index is captured by value because the loop goes on changing i. The other variables
        // are captured by reference and outlive the threads, which are joined below.
        threads.emplace_back([&, i] {
            ++ready;
            while (!go.load()) std::this_thread::yield();
            // With 16 threads, four take each route into the registry, so different entry points
            // compete to be first.
            switch (i % 4) {
                case 0: names[i] = ToString(EventName::TaskStateChanged); break;
                case 1: names[i] = FieldValueToString("EventType", 1); break;
                case 2: names[i] = ToString(static_cast<EventName::Type>(FromString<EventName::Type>("taskstatechanged"))); break;
                default: names[i] = ValueToString("EventType", "1"); break;
            }
            registries[i] = &EnumRegistry();
        });
    }
    while (ready.load() < kThreads) std::this_thread::yield();
    // Opens the gate once the 16 threads have reported in.
    go = true;
    // Joining also makes the threads' writes visible here, so the results can be read without
    // further synchronisation.
    for (auto& t : threads) t.join();
    for (int i = 0; i < kThreads; ++i) {
        EXPECT_EQ(names[i], "TaskStateChanged") << i;
        EXPECT_EQ(registries[i], registries[0]);
    }
    // Checks the contents as well as the address: a partly filled element would have fewer
    // entries.
    EXPECT_EQ(registries[0]->at(RegistryPositionOf<EventName>).left.size(), 132u);
}

}  // namespace
