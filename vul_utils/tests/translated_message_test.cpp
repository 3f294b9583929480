// Messages with one argument, result codes as hexadecimal text, and the result-code messages.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "oxa/result.h"
#include "oxa/string.h"
#include "vul_utils/translated_message.h"

namespace {

using vul::FormatMessageText;
using vul::kTrFormatFailedMarker;
namespace msg = vul::msg;

// Checks how result codes and one-argument messages become text. Expected texts are mostly built
// through the same catalogue lookup, Tr with a second argument of 0, so the tests depend on which
// message id is chosen and not on its wording. The formatting tests come first because the later
// expectations reuse FormatMessageText to fill the code into a template.
std::string Tr(vul::Msg id) { return vul::TranslationInnards::Tr(id, 0); }

TEST(ResultCodeToHexString, WritesTheUnsignedBitsWithABasePrefix)
{
    // Zero is written without the 0x prefix. A negative code shows its 32 bits, so -1 becomes
    // 0xffffffff.
    const struct {
        result_t code;
        const char* text;
    } cases[] = {
        {0, "0"},
        {oxa::MakeResult(0x80000045u), "0x80000045"},
        {-1, "0xffffffff"},
        {0x2d280003, "0x2d280003"},
        {1, "0x1"},
    };
    for (const auto& item : cases)
        EXPECT_EQ(vul::ResultCodeToHexString(item.code), item.text);
}

TEST(FormatMessageText, FillsOnePlaceholderOrGivesTheMarker)
{
    // One argument fills each %1%, however often it occurs. A second placeholder, a lone % at the
    // end or an unclosed %1 replaces the whole text by the marker, while %% becomes a single %.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"No directive at all.", "No directive at all."},
        {"Value %1%.", "Value 42."},
        {"Twice %1% and %1%", "Twice 42 and 42"},
        {"A second %1% and %2%", kTrFormatFailedMarker},
        {"Ends in a single %", kTrFormatFailedMarker},
        {"Malformed %1", kTrFormatFailedMarker},
        {"Percent %% sign", "Percent % sign"},
        {"", ""},
    };
    for (const auto& item : cases)
        EXPECT_EQ(FormatMessageText(item.text, 42), item.expected) << item.text;
}

TEST(FormatMessageText, WritesEachArgumentKind)
{
    EXPECT_EQ(FormatMessageText("[%1%]", -153), "[-153]");
    // The explicit lengths matter: built from a plain literal, both strings would end at the NUL.
    // The three characters and two brackets make five.
    EXPECT_EQ(FormatMessageText("[%1%]", std::string("a\0b", 3)), std::string("[a\0b]", 5));
    EXPECT_EQ(FormatMessageText("[%1%]", oxa::types::string8_t("/etc/x.ini")), "[/etc/x.ini]");
    // A typed null pointer selects the const char* form, and it is written as empty text.
    const char* none = nullptr;
    EXPECT_EQ(FormatMessageText("[%1%]", none), "[]");
    EXPECT_EQ(FormatMessageText("[%1%]", "literal"), "[literal]");
    // A framework string stops at its first NUL.
    oxa::types::string8_t withNul("ab");
    // The string now holds five characters, a, b, NUL, c and d, yet just the first two reach the
    // output.
    withNul.push_back('\0');
    withNul.append("cd", 2);
    EXPECT_EQ(FormatMessageText("[%1%]", withNul), "[ab]");
}

TEST(TrFormat, LooksTheMessageUpAndFillsIt)
{
    // This message has no placeholder, so the argument vanishes and the bare text comes back.
    EXPECT_EQ(vul::trFormat(msg::kNoSettingsSpecified, 0, std::string("dropped")), Tr(msg::kNoSettingsSpecified));
    const std::string path = "/tmp/some settings.ini";
    const std::string filled = vul::trFormat(msg::kCannotReadSettingsFile, 0, oxa::types::string8_t(path.c_str()));
    // Looks for the path alone, which leaves the catalogue free to change the words around it.
    EXPECT_NE(filled.find(path), std::string::npos) << filled;
    // The catalogue's message of two placeholders cannot be filled with one argument.
    EXPECT_EQ(vul::trFormat(msg::kInvalidSettingValue, 0, std::string("x")), kTrFormatFailedMarker);
}

TEST(ResultCodeTables, HoldTheirPairs)
{
    EXPECT_EQ(vul::ResultCodeMessageIds.size(), 92u);
    // Ten pairs, one code listed twice.
    EXPECT_EQ(vul::ResultCodeMessageIdsWithCode.size(), 9u);
    EXPECT_EQ(vul::ResultCodeMessageIds.at(oxa::MakeResult(0xad280007u)), msg::kAppSettingsCannotBeApplied);
    EXPECT_EQ(vul::ResultCodeMessageIds.at(oxa::MakeResult(0xad280008u)), msg::kAppSettingsChangeRejected);
    // Each code of this table leads to the one message that has a place for the code.
    for (const auto& pair : vul::ResultCodeMessageIdsWithCode)
        EXPECT_EQ(pair.second, msg::kInternalErrorWithCode);
    // Every message exists in the catalogue, but those of the service's own catalogue.
    const std::set<vul::Msg> serviceMessages = {28, 454, 664};
    // Iterates over pointers so that neither map is copied.
    for (const auto* table : {&vul::ResultCodeMessageIds, &vul::ResultCodeMessageIdsWithCode}) {
        for (const auto& pair : *table) {
            if (serviceMessages.count(pair.second) != 0) continue;
            // A text containing "Unknown message" is taken as the sign of an id the catalogue
            // lacks.
            EXPECT_EQ(Tr(pair.second).find("Unknown message"), std::string::npos) << pair.second;
        }
    }
}

TEST(ResultCodeToText, ChoosesTheMessageByTable)
{
    EXPECT_EQ(vul::ResultCodeToText(oxa::errAccessDenied), Tr(msg::kResultAccessDenied));
    EXPECT_EQ(vul::ResultCodeToText(oxa::MakeResult(0xad280008u)), Tr(msg::kAppSettingsChangeRejected));

    const std::string withCode = vul::ResultCodeToText(oxa::MakeResult(0xa0460006u));
    EXPECT_EQ(withCode, FormatMessageText(Tr(msg::kInternalErrorWithCode), std::string("0xa0460006")));
    // The comparison above would also hold if both sides had become the failure marker; finding
    // the code in the text rules that out.
    EXPECT_NE(withCode.find("0xa0460006"), std::string::npos);

    // Its own message, without the code.
    const std::string both = vul::ResultCodeToText(oxa::errUnknownException);
    EXPECT_EQ(both, Tr(msg::kResultUnknownException));
    EXPECT_EQ(both.find("0x80000072"), std::string::npos);

    // The service's results of a settings change.
    const struct {
        // The first two codes differ only in their top bit, 0xa against 0x2 in the leading digit,
        // and must give the same message 28.
        uint32_t code;
        std::string text;
    } serviceCodes[] = {
        {0xa04c0001u, Tr(28)},
        {0x204c0001u, Tr(28)},
        {0xa04c001eu, Tr(664)},
        {0xa0460003u, Tr(454)},
        {0xa0460009u, FormatMessageText(Tr(msg::kInternalErrorWithCode), std::string("0xa0460009"))},
    };
    for (const auto& item : serviceCodes)
        EXPECT_EQ(vul::ResultCodeToText(oxa::MakeResult(item.code)), item.text) << std::hex << item.code;

    // In neither: the general message naming the code.
    const std::string general = vul::ResultCodeToText(oxa::MakeResult(0xad289999u));
    EXPECT_EQ(general, FormatMessageText(Tr(msg::kOperationFailedWithCode), std::string("0xad289999")));
    // As with the table message above, this proves that the code was really filled in.
    EXPECT_NE(general.find("0xad289999"), std::string::npos);
}

}  // namespace
