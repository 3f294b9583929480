// Display texts of event field values: the value-text functions with their fallback traces, the
// object-process-error reasons, the plain-text way with its escapes, and the locale conversion.

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "oxa/testing/scoped_locale.h"
#include "oxa/variant.h"
#include "translation_fixture.h"
#include "vul_utils/date_to_string.h"
#include "vul_utils/field_value_texts.h"

namespace {

using oxa::types::string16_t;
using oxa::types::variant_t;
using vul_test::TranslationTest;
namespace gui = vul::gui;
using FieldId = vul::types::AdditionalName::Type;

class FieldValueTextsTest : public TranslationTest {
  protected:
    // Goes through the common entry point, where the field number decides how the value is read.
    // The marker text shows whether the output was really replaced.
    QString Value(uint32_t field, const variant_t& value)
    {
        QString text = QStringLiteral("previous");
        gui::GetLocalizedAdditionalValue(static_cast<FieldId>(field), value, text);
        return text;
    }
    // Builds the expected trace line, for example "Unknown deviceClass = 2, fallback to internal
    // name".
    static std::string Fallback(const char* start, uint32_t value)
    {
        return std::string(start) + std::to_string(value) + ", fallback to internal name";
    }
};

TEST_F(FieldValueTextsTest, EnumerationFieldsUseTheirValueTexts)
{
    // The same number means different things in different fields: 7 is "Malware" in field 19 and
    // "Email message" in field 1. Several values may share a text: in field 20 the value 1 gives
    // "TAV/LTAV", while 0, 2 and 0xFFFFFFFF all give "local database".
    const struct {
        uint32_t field;
        uint32_t value;
        const char* text;
    } cases[] = {
        {18, 3, "reports-Malicious"},          {19, 7, "reports-Malware"},
        {19, 3, "reports-Malware"},            {1, 6, "reports-Email message"},
        {1, 7, "reports-Email message"},       {9, 7, "reports-Unknow"},
        {10, 0, "reports-Starting"},           {52, 5, "reports-Internal error"},
        {20, 1, "reports-TAV/LTAV"},           {20, 0, "reports-local database"},
        {20, 2, "reports-local database"},     {20, 0xFFFFFFFFu, "reports-local database"},
        {80, 0, "reports-Agreement acceptance accepted"},
        {80, 1, "reports-Agreement acceptance denied"},
        {82, 7, "reports-Agreement acceptance denied"},
        {83, 2, "reports-TAV Basic"},          {86, 21, "reports-Sound adapter"},
        {93, 2, "reports-cloud analysis"},     {107, 21, "reports-Unknown error"},
        {39, 19, "reports-Already processed"}, {48, 1, "reports-Service crashed"},
        {54, 14, "reports-Unknown"},
    };
    for (const auto& item : cases)
        EXPECT_EQ(Value(item.field, variant_t(item.value)), item.text) << item.field << " " << item.value;
    // Values that share a text or land on a catch-all text count as known, so nothing is traced.
    EXPECT_TRUE(Errors().empty());
}

TEST_F(FieldValueTextsTest, UnlistedEnumerationValuesFallBackWithATrace)
{
    // Device class 2 has an internal name but no id, and 8 has neither, so it gives an empty text.
    // Both are traced alike.
    EXPECT_EQ(Value(86, variant_t(uint32_t{2})), "RemovableDrive");
    EXPECT_EQ(Value(86, variant_t(uint32_t{8})), "");
    // Reasons 3 and 4 are the two without an id; 5 has one again.
    EXPECT_EQ(Value(52, variant_t(uint32_t{3})), "SmbNotAvailable");
    EXPECT_EQ(Value(52, variant_t(uint32_t{4})), "NfsNotAvailable");
    EXPECT_EQ(Value(107, variant_t(uint32_t{22})), "");
    // The trace names the enumeration and not the field number, so a reader of the log sees which
    // value list lacks an entry.
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            Fallback("Unknown deviceClass = ", 2),
                            Fallback("Unknown deviceClass = ", 8),
                            Fallback("Unknown TaskNotStartedReason = ", 3),
                            Fallback("Unknown TaskNotStartedReason = ", 4),
                            Fallback("Unknown certificateStatus = ", 22),
                        }));
}

TEST_F(FieldValueTextsTest, EveryValueTextFunctionNamesItsValues)
{
    // The values of each function that have an id of their own.
    const struct {
        // The value-text functions share one signature, which lets a single loop test them through
        // this pointer.
        void (*function)(uint32_t, QString&);
        // A count smaller than last + 1 means gaps. Device classes run from 0 to 21 with 19 ids,
        // which leaves three values without one; the task-not-started reasons run from 0 to 5 with
        // 4, the gaps being 3 and 4.
        size_t count;
        uint32_t last;
    } cases[] = {
        {gui::GetLocalizedDetectionMethod, 3, 2},
        {gui::GetLocalizedDeviceClass, 19, 21},
        {gui::GetLocalizedCertificateStatus, 22, 21},
        {gui::GetLocalizedTaskState, 8, 7},
        {gui::GetLocalizedObjectName, 14, 13},
        {gui::GetLocalizedObjectNotDisinfectedReason, 20, 19},
        {gui::GetLocalizedFileModificationType, 15, 14},
        {gui::GetLocalizedDetectCertainty, 4, 3},
        {gui::GetLocalizedDetectType, 10, 9},
        {gui::GetLocalizedTaskNotStartedReason, 4, 5},
        {gui::GetLocalizedApplicationStopReason, 4, 3},
        {gui::GetLocalizedTavState, 3, 2},
    };
    for (const auto& item : cases) {
        std::vector<uint32_t> named;
        // 64 lies far above 21, the highest value in the table, so an id added just past the end
        // of a list is noticed.
        for (uint32_t value = 0; value < 64; ++value) {
            QString text;
            item.function(value, text);
            if (text.startsWith(QLatin1String("reports-")))
                named.push_back(value);
        }
        // Count, first and last value are checked together. The ASSERT also protects front() and
        // back() from an empty list.
        ASSERT_EQ(named.size(), item.count);
        EXPECT_EQ(named.front(), 0u);
        EXPECT_EQ(named.back(), item.last);
    }
}

TEST_F(FieldValueTextsTest, ProcessErrorReasonsAreMatchedExactly)
{
    EXPECT_EQ(Value(13, variant_t(u"timeout")), "reports-Timeout");
    EXPECT_EQ(Value(13, variant_t(u"Encrypted object")), "reports-Encrypted object");
    EXPECT_EQ(Value(13, variant_t(u"Corrupted object")), "reports-Corrupted object");
    EXPECT_EQ(Value(13, variant_t(u"unexpected")), "reports-Unexpected error");
    EXPECT_EQ(Value(13, variant_t(u"reponly")), "reports-Report only");
    EXPECT_TRUE(Errors().empty());
    // The match is case-sensitive: "timeout" was found above, "Timeout" is not. An unlisted reason
    // is shown as it came, and an empty one clears the previous text.
    EXPECT_EQ(Value(13, variant_t(u"Timeout")), "Timeout");
    EXPECT_EQ(Value(13, variant_t(u"")), "");
    EXPECT_EQ(Value(13, variant_t(u"неизвестно")), QStringLiteral("неизвестно"));
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "Unknown ObjectProcessError = Timeout, return initial value",
                            "Unknown ObjectProcessError = , return initial value",
                            "Unknown ObjectProcessError = неизвестно, return initial value",
                        }));
    // The two reasons of the process result are not object-process errors.
    QString text;
    // Field 13 turned this same text into "reports-Timeout" above. Called directly, the function
    // does not know it and returns it unchanged.
    gui::GetLocalizedObjectProcessError(string16_t(u"timeout"), text);
    EXPECT_EQ(text, "timeout");
}

TEST_F(FieldValueTextsTest, PathFieldsShowControlCharactersEscaped)
{
    oxa::testing::ScopedLocale locale("en_US.UTF-8");
    // The tab becomes two visible characters, a backslash and a t.
    EXPECT_EQ(Value(66, variant_t(u"first\tsecond")), "first\\tsecond");
    EXPECT_EQ(Value(0, variant_t(u"a\a\b\n\v\f\rz")), "a\\a\\b\\n\\v\\f\\rz");
    EXPECT_EQ(Value(23, variant_t("plain/path")), "plain/path");
    // Three values were read so far, one entry line each. The path fields do not add the "No
    // custom localization" line that plain values trace.
    EXPECT_TRUE(LinesAt(1000).size() == 3u);  // the entry lines only
    // Other text fields keep their control characters.
    EXPECT_EQ(Value(11, variant_t(u"a\tb")), "a\tb");
}

TEST_F(FieldValueTextsTest, PlainValuesGoThroughTheVocabulary)
{
    // The field again decides the reading: 1 is "Yes" in field 96, and 2 in field 101 stays a
    // number.
    EXPECT_EQ(Value(3, variant_t(uint32_t{4096})), "4096");
    EXPECT_EQ(Value(96, variant_t(uint32_t{1})), "Yes");
    EXPECT_EQ(Value(101, variant_t(uint32_t{2})), "2");
    // A text that holds a number is treated like that number: "007" shows as 7, and "1" in field
    // 55 becomes "Directory". A text such as a host name passes through unchanged.
    EXPECT_EQ(Value(3, variant_t(u"007")), "7");
    EXPECT_EQ(Value(55, variant_t(u"1")), "Directory");
    EXPECT_EQ(Value(70, variant_t(u"host.example")), "host.example");
    EXPECT_EQ(Value(4, variant_t(true)), "Yes");
    EXPECT_EQ(Value(108, variant_t(int64_t{-5})), "-5");
    // A field number without an enumerator is no error; its value is still shown.
    EXPECT_EQ(Value(0xFFFFFFFFu, variant_t(uint32_t{9})), "9");
    const auto verbose = LinesAt(1000);
    ASSERT_FALSE(verbose.empty());
    // The first two lines belong to the first call, so the entry line ends with field number 3.
    // The line after it says that this field has no text function of its own.
    EXPECT_EQ(verbose[0],
              "void vul::gui::GetLocalizedAdditionalValue(vul::types::AdditionalName::Type, const "
              "oxa::types::variant_t&, QString&) 3");
    EXPECT_EQ(verbose[1], "No custom localization for this field found.");
}

TEST_F(FieldValueTextsTest, DatesShowAsLocalTime)
{
    const int64_t seconds = 1700000000;
    // Moves the start from 1970 back to 1601 by adding 11644473600 seconds, then turns seconds
    // into steps of 100 ns, the unit of the date variant.
    const int64_t ticksFrom1601 = (seconds + 11644473600LL) * 10000000LL;
    EXPECT_EQ(Value(106, variant_t(oxa::types::variant_datetime_t{ticksFrom1601})),
              QString::fromStdString(vul::utils::DateToString(static_cast<time_t>(seconds), "%Y-%m-%d %H:%M:%S")));
}

TEST_F(FieldValueTextsTest, UnknownKindsLeaveTheTextAsItWas)
{
    QString text = QStringLiteral("kept");
    // An empty variant cannot be shown. The call throws before it touches the output, so the
    // caller keeps the text it had.
    EXPECT_THROW(gui::GetLocalizedAdditionalValue(static_cast<FieldId>(41), variant_t(), text), std::invalid_argument);
    EXPECT_EQ(text, "kept");
}

TEST(LocaleTextToUtf8, DecodesCharacterByCharacter)
{
    {
        oxa::testing::ScopedLocale locale("en_US.UTF-8");
        // Stops here if the locale is not installed, since the checks below would then fail for a
        // reason unrelated to the conversion.
        ASSERT_TRUE(locale.ok());
        EXPECT_EQ(gui::detail::LocaleTextToUtf8(""), "");
        EXPECT_EQ(gui::detail::LocaleTextToUtf8("ascii"), "ascii");
        // Covers sequences of two, three and four bytes: the Cyrillic letters, the euro sign and
        // the clef.
        EXPECT_EQ(gui::detail::LocaleTextToUtf8("Привет €𝄞"), "Привет €𝄞");
        // The length is given because the string would otherwise end at the zero byte. The
        // conversion must go by length too and keep what follows the zero.
        EXPECT_EQ(gui::detail::LocaleTextToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
        // A lone continuation byte and a truncated sequence: one '?' per byte that begins nothing.
        EXPECT_EQ(gui::detail::LocaleTextToUtf8("x\x80y\xd0"), "x?y?");
    }
    {
        // Plain ASCII must also pass in the C locale, which a program has until it sets another
        // one.
        oxa::testing::ScopedLocale locale("C");
        EXPECT_EQ(gui::detail::LocaleTextToUtf8("plain"), "plain");
    }
}

}  // namespace
