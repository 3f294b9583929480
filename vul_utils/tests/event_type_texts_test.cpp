// Titles of event types and labels of event fields, with their value-name fallback and its trace.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "translation_fixture.h"
#include "vul_utils/event_type_texts.h"

namespace {

using vul_test::TranslationTest;
namespace gui = vul::gui;
using EventType = vul::types::EventName::Type;
using FieldId = vul::types::AdditionalName::Type;

// Takes a plain number so that values without an enumerator can be tried. The text starts as
// "previous", which would show through if the function left its output alone.
QString Title(uint32_t type)
{
    QString text = QStringLiteral("previous");
    gui::GetLocalizedEventType(static_cast<EventType>(type), text);
    return text;
}

// The counterpart of Title for field labels, with the same marker text.
QString Label(uint32_t field)
{
    QString text = QStringLiteral("previous");
    gui::GetLocalizedAdditionalName(static_cast<FieldId>(field), text);
    return text;
}

// The translator, the tracer, Errors() and LinesAt() come from the base fixture. Without an added
// translation a title comes back as its id, so the prefix "reports-" tells a text with an id from
// a fallback name.
class EventTypeTextsTest : public TranslationTest {};

TEST_F(EventTypeTextsTest, EveryTitledTypeHasAnId)
{
    std::vector<uint32_t> titled;
    // The scan runs well past 143, the last titled type, so an id given to a higher type up to 200
    // would change the count.
    for (uint32_t type = 0; type <= 200; ++type)
        if (Title(type).startsWith(QLatin1String("reports-")))
            titled.push_back(type);
    // ASSERT stops the test here, because front() and back() must not be called on an empty list.
    ASSERT_EQ(titled.size(), 111u);
    EXPECT_EQ(titled.front(), 0u);
    EXPECT_EQ(titled.back(), 143u);
    // A sample of the gaps between titled types, and with 144 and 150 also values beyond the last
    // one.
    for (uint32_t untitled : {7u, 35u, 44u, 88u, 93u, 115u, 130u, 131u, 132u, 134u, 135u, 136u, 141u, 144u, 150u})
        EXPECT_FALSE(Title(untitled).startsWith(QLatin1String("reports-"))) << untitled;
}

TEST_F(EventTypeTextsTest, TitlesAreWrittenLetterForLetter)
{
    // The ids are the keys for looking up translations, so their spelling must stay exactly as
    // listed; one changed letter would miss the entry. Some types share an id: 64 with 65, and 67
    // with 72.
    const struct {
        uint32_t type;
        const char* text;
    } cases[] = {
        {0, "reports-Integrity check failed"},
        {143, "reports-Device unblocked in test mode"},
        {116, "reports-TAV service schanged"},
        {64, "reports-TAV/LTAV is unavailable"},
        {65, "reports-TAV/LTAV is unavailable"},
        {67, "reports-File integrity monitoring alarm"},
        {72, "reports-File integrity monitoring alarm"},
        {99, "reports-Phishing website skipped"},
        {66, "reports-Database updated"},
        {133, "reports-Password protected archive detected"},
    };
    for (const auto& item : cases)
        EXPECT_EQ(Title(item.type), item.text) << item.type;
    // A type with an id, shared or not, leaves no error trace.
    EXPECT_TRUE(Errors().empty());
}

TEST_F(EventTypeTextsTest, UntitledTypesFallBackToTheirNameWithATrace)
{
    // Type 144 has an internal name to fall back to. Types 7 and 0xFFFFFFFF have none, and the old
    // text is then replaced by an empty one.
    EXPECT_EQ(Title(144), "CertificateAdded");
    EXPECT_EQ(Title(7), "");
    EXPECT_EQ(Title(0xFFFFFFFFu), "");
    // One error per call, in call order, with the number printed as unsigned: 4294967295 and not
    // -1.
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "Unknown eventType = 144, fallback to internal name",
                            "Unknown eventType = 7, fallback to internal name",
                            "Unknown eventType = 4294967295, fallback to internal name",
                        }));
    // Level 1000 holds the entry lines, one for each of the three calls above.
    const auto verbose = LinesAt(1000);
    ASSERT_EQ(verbose.size(), 3u);
    // The line holds the full signature followed by the type number, so a change to the function's
    // name, namespace or parameter types changes this text too.
    EXPECT_EQ(verbose[0], "void vul::gui::GetLocalizedEventType(vul::types::EventName::Type, QString&) 144");
}

TEST_F(EventTypeTextsTest, WithoutATracerTheFallbackStillWorks)
{
    // With no source the function has nowhere to trace to. The name must still come back, and the
    // fixture's tracer must stay empty.
    vul::gui::SetLocalizedTextTracerSource(nullptr);
    EXPECT_EQ(Title(150), "MIVO4NetworksIntegrationWithoutClientCertificate");
    EXPECT_TRUE(tracer_->Lines().empty());
}

TEST_F(EventTypeTextsTest, EveryLabelledFieldHasAnId)
{
    // The same scan for labels: 111 fields have one, and the last is 130.
    std::vector<uint32_t> labelled;
    for (uint32_t field = 0; field <= 200; ++field)
        if (Label(field).startsWith(QLatin1String("reports-")))
            labelled.push_back(field);
    ASSERT_EQ(labelled.size(), 111u);
    EXPECT_EQ(labelled.front(), 0u);
    EXPECT_EQ(labelled.back(), 130u);
    for (uint32_t unlabelled : {40u, 42u, 49u, 72u, 99u, 108u, 113u, 131u, 147u})
        EXPECT_FALSE(Label(unlabelled).startsWith(QLatin1String("reports-"))) << unlabelled;
}

TEST_F(EventTypeTextsTest, LabelsAndTheirFallback)
{
    // Label ids are exact keys as well, colon included. Different fields can share one: 25 and 61
    // are both "Size:", while 3 has its own "Object size:".
    const struct {
        uint32_t field;
        const char* text;
    } cases[] = {
        {10, "reports-Previos task state:"}, {130, "reports-Access unique process ID:"},
        {25, "reports-Size:"},               {61, "reports-Size:"},
        {3, "reports-Object size:"},         {33, "reports-Settings:"},
        {50, "reports-Settings:"},           {22, "reports-Reason:"},
        {127, "reports-Reason:"},            {0, "reports-File:"},
    };
    for (const auto& item : cases)
        EXPECT_EQ(Label(item.field), item.text) << item.field;
    EXPECT_TRUE(Errors().empty());
    // Fields 99 and 147 fall back to their names, and 144 has no name and gives an empty text. The
    // trace below lists them in this order.
    EXPECT_EQ(Label(99), "ContainerType");
    EXPECT_EQ(Label(144), "");
    EXPECT_EQ(Label(147), "ParentProcessName");
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "Unknown additionalName = 99, fallback to internal name",
                            "Unknown additionalName = 144, fallback to internal name",
                            "Unknown additionalName = 147, fallback to internal name",
                        }));
    // The label function writes no entry line.
    EXPECT_TRUE(LinesAt(1000).empty());
}

TEST_F(EventTypeTextsTest, TranslationsAreUsed)
{
    // The key is the full id with its prefix, and for a label also its colon. Type 4 and field 66
    // are the ones that use these two ids.
    translator_.Add("reports-Task created", QStringLiteral("Задача создана"));
    translator_.Add("reports-Path:", QStringLiteral("Путь:"));
    EXPECT_EQ(Title(4), QStringLiteral("Задача создана"));
    EXPECT_EQ(Label(66), QStringLiteral("Путь:"));
}

}  // namespace
