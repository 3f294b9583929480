// The event text writer: the name=value form, the JSON form (parsed back to prove it is valid
// JSON for every kind of field value and every awkward text), shortening, and flattened settings.

#include <gtest/gtest.h>

#include <json/json.h>

#include <ctime>
#include <memory>
#include <sstream>
#include <string>

#include "oxa/testing/scoped_locale.h"
#include "vul_utils/date_to_string.h"
#include "vul_utils/event_text_writer.h"

namespace {

using oxa::types::string16_t;
using oxa::types::variant_t;
using vul::Event;
namespace types = vul::types;

// Seconds since the Unix epoch, 2023-11-14 22:13:20 UTC. The expected texts never spell this
// moment out, because the events show it as local time.
constexpr int64_t kDate = 1700000000;

// The expected date is formatted at run time instead of being a literal, so the tests hold in any
// time zone.
std::string LocalDate(int64_t seconds)
{
    return vul::utils::DateToString(static_cast<time_t>(seconds), "%Y-%m-%d %H:%M:%S");
}

// The initiator and the danger level stay at their defaults, which the writer prints as Product
// and Informational. No user info is set, so a test that needs a user part must add it.
Event MakeEvent()
{
    Event event;
    event.id = 7;
    event.type = types::EventName::TaskStateChanged;
    event.date = kDate;
    return event;
}

// Fields are appended, and the writer keeps this order, so the sequence of AddField calls decides
// the sequence in the expected text.
void AddField(Event& event, types::AdditionalName::Type field, variant_t value)
{
    event.additionalData.push_back(vul::AdditionalField{field, std::move(value)});
}

// Mode 0 gives the name=value lines and mode 1 the JSON object.
std::string Write(const Event& event, int mode)
{
    std::ostringstream out;
    vul::tools::WriteEvent(event, mode, out);
    return out.str();
}

// Fails the test unless the whole text is one JSON object: strictRoot refuses a bare value as root
// and failIfExtra refuses anything after the closing brace. Repeated names are accepted, and the
// last value wins. The checks are EXPECT_ because ASSERT_ works only in functions returning void,
// so after a failure the caller still gets a root to read.
Json::Value Parse(const std::string& text)
{
    Json::CharReaderBuilder builder;
    builder["strictRoot"] = true;
    builder["failIfExtra"] = true;
    builder["rejectDupKeys"] = false;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &root, &errors)) << errors << "\n" << text;
    EXPECT_TRUE(root.isObject()) << text;
    return root;
}

class EventTextWriterTest : public ::testing::Test {
  protected:
    // gtest builds a new fixture for each test, so the locale is set before the body runs. The
    // tests with Cyrillic and other non-ASCII text expect UTF-8 output.
    oxa::testing::ScopedLocale locale_{"en_US.UTF-8"};
};

TEST_F(EventTextWriterTest, LinesFormWritesTheHeaderAndEveryField)
{
    Event event = MakeEvent();
    AddField(event, types::AdditionalName::TaskName, variant_t(u"Update"));
    // The header order is fixed: type, id, initiator, date, danger level, then the fields. Each
    // line ends with a newline, the last one too.
    EXPECT_EQ(Write(event, 0), "EventType=TaskStateChanged\nEventId=7\nInitiator=Product\nDate=" + LocalDate(kDate) +
                                   "\nDangerLevel=Informational\nTaskName=Update\n");
}

TEST_F(EventTextWriterTest, JsonFormIsOneLineObject)
{
    Event event = MakeEvent();
    AddField(event, types::AdditionalName::TaskName, variant_t(u"Update"));
    const std::string text = Write(event, 1);
    // The exact layout counts here: no space after a comma, one after a colon, no newline at the
    // end, and the id quoted like a text.
    EXPECT_EQ(text, "{\"EventType\": \"TaskStateChanged\",\"EventId\": \"7\",\"Initiator\": \"Product\",\"Date\": \"" +
                        LocalDate(kDate) + "\",\"DangerLevel\": \"Informational\",\"TaskName\": \"Update\"}");
    const Json::Value root = Parse(text);
    EXPECT_EQ(root["TaskName"].asString(), "Update");
    EXPECT_EQ(root["EventId"].asString(), "7");
}

TEST_F(EventTextWriterTest, HeaderVariants)
{
    Event event = MakeEvent();
    // No event type has the value -1, so the name is empty while the EventType= key stays.
    event.type = static_cast<types::EventName::Type>(-1);
    event.id = -3;
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(Write(event, 0).rfind("EventType=\nEventId=-3\n", 0), 0u);

    // A user part is written only for an event that a user initiated.
    Event user = MakeEvent();
    user.initiator = types::Initiator::User;
    // userInfo is optional and starts out empty, so it must be created before its members are set.
    user.userInfo.emplace();
    user.userInfo->userId = 1000;
    user.userInfo->userName = u"alice";
    // The user part sits between the initiator and the date, the name before the id.
    EXPECT_NE(Write(user, 0).find("Initiator=User\nUserName=alice\nUserId=1000\nDate="), std::string::npos);
    EXPECT_EQ(Parse(Write(user, 1))["UserId"].asString(), "1000");

    // The user info is still filled in here; the initiator alone keeps it out of the text.
    user.initiator = types::Initiator::Product;
    EXPECT_EQ(Write(user, 0).find("UserName"), std::string::npos);
    Event noUser = MakeEvent();
    // The opposite case: a user initiated the event but userInfo is empty, so no user lines
    // appear. Both conditions are needed.
    noUser.initiator = types::Initiator::User;
    EXPECT_EQ(Write(noUser, 0).find("UserName"), std::string::npos);
}

TEST_F(EventTextWriterTest, PathFieldsEscapeControlCharacters)
{
    Event event = MakeEvent();
    // FileName counts as a path and DetectName does not. Both hold a real tab, so the pair shows
    // that the escaping depends on the field.
    AddField(event, types::AdditionalName::FileName, variant_t(u"a\tb\nc"));
    AddField(event, types::AdditionalName::DetectName, variant_t(u"d\te"));
    const std::string lines = Write(event, 0);
    EXPECT_NE(lines.find("FileName=a\\tb\\nc\n"), std::string::npos);
    EXPECT_NE(lines.find("DetectName=d\te\n"), std::string::npos);
    const Json::Value root = Parse(Write(event, 1));
    // The path was escaped before it became JSON, so parsing gives back a backslash and a letter
    // t. DetectName went in with a real tab and comes back with one.
    EXPECT_EQ(root["FileName"].asString(), "a\\tb\\nc");
    EXPECT_EQ(root["DetectName"].asString(), "d\te");
}

TEST_F(EventTextWriterTest, LongFileNamesAreShortenedInJsonOnly)
{
    // The text has 1003 + 994 + 1003 = 3000 bytes. The JSON form keeps the first and last 1003 and
    // names the 994 left out; a different letter for each part shows exactly where the cuts fall.
    std::string head(1003, 'h');
    std::string middle(994, 'm');
    std::string tail(1003, 't');
    Event event = MakeEvent();
    AddField(event, types::AdditionalName::FileName, variant_t((head + middle + tail).c_str()));
    const std::string json = Write(event, 1);
    EXPECT_NE(json.find("\"FileName\": \"" + head + "...<Cut out 994 bytes>..." + tail + "\"}"), std::string::npos);
    EXPECT_EQ(Parse(json)["FileName"].asString(), head + "...<Cut out 994 bytes>..." + tail);
    EXPECT_NE(Write(event, 0).find("FileName=" + head + middle + tail + "\n"), std::string::npos);

    Event exact = MakeEvent();
    // 2006 is twice 1003, the longest text that the two kept ends cover completely, so nothing is
    // cut.
    const std::string whole(2006, 'w');
    AddField(exact, types::AdditionalName::FileName, variant_t(whole.c_str()));
    EXPECT_EQ(Parse(Write(exact, 1))["FileName"].asString(), whole);

    // A cut through a multibyte character still gives valid JSON.
    Event wide = MakeEvent();
    std::string cyrillic;
    // Each letter takes two bytes in UTF-8, which makes 3200 bytes, well over 2006. As 1003 is
    // odd, the first cut falls after 501 letters and one byte, in the middle of a letter.
    for (int i = 0; i < 1600; ++i)
        cyrillic += "ж";
    AddField(wide, types::AdditionalName::FileName, variant_t(cyrillic.c_str()));
    Parse(Write(wide, 1));
}

TEST_F(EventTextWriterTest, SettingsAreWrittenRawOrFlattened)
{
    Event event = MakeEvent();
    AddField(event, types::AdditionalName::Settings, variant_t(u"[General]\nA=1\nB = two"));
    AddField(event, types::AdditionalName::TaskName, variant_t(u"Scan"));
    // In the lines form the settings text goes in without a Settings= prefix. It has no newline at
    // its end, so the writer adds one before TaskName.
    EXPECT_NE(Write(event, 0).find("DangerLevel=Informational\n[General]\nA=1\nB = two\nTaskName=Scan\n"),
              std::string::npos);
    const std::string json = Write(event, 1);
    // The settings become members of the event object itself: the section and the key are joined
    // by a dot, and the spaces around the equals sign are dropped. The commas on both sides belong
    // to the expected text, since the neighbours must stay separated.
    EXPECT_NE(json.find(",\"General.A\": \"1\",\"General.B\": \"two\",\"TaskName\": \"Scan\"}"), std::string::npos)
        << json;
    Parse(json);

    Event headersOnly = MakeEvent();
    // Neither settings text holds a key, so neither adds a member. The object must then end right
    // after the danger level, with no comma left over.
    AddField(headersOnly, types::AdditionalName::Settings, variant_t(u"[One]\n[Two]\n"));
    AddField(headersOnly, types::AdditionalName::Settings, variant_t(u""));
    const std::string empty = Write(headersOnly, 1);
    EXPECT_EQ(empty.substr(empty.size() - 2), "\"}");
    Parse(empty);

    // A line without key=value stays text in the lines form and becomes a member in JSON.
    Event odd = MakeEvent();
    AddField(odd, types::AdditionalName::Settings, variant_t(u"A=1\nx\nB=2"));
    EXPECT_EQ(Parse(Write(odd, 1))["x"].asString(), "");
}

TEST_F(EventTextWriterTest, FlattenIniText)
{
    // %1% takes the key with its section and %2% the value. The same format object serves all the
    // calls below.
    boost::format pair("%1%=%2%");
    // The line x has no equals sign and is added as it stands, directly after A=1 and without a
    // separator. The pair B=2 then gets its comma.
    EXPECT_EQ(vul::tools::FlattenIniText("A=1\nx\nB=2", ',', pair), "A=1x,B=2");
    // Lines are trimmed, blank lines are skipped, and the inner brackets of a header go as well,
    // so [S[1]] becomes S1. The empty header ends that section, which leaves z without a prefix.
    EXPECT_EQ(vul::tools::FlattenIniText("  [S[1]]  \n\n k = v \n[]\nz=9", ';', pair), "S1.k=v;z=9");
    EXPECT_EQ(vul::tools::FlattenIniText("[A]\n[B]", ',', pair), "");
    // A line that starts with the equals sign has no key and is kept as text, with no comma before
    // the next line. The second equals sign in k=v=w stays part of the text.
    EXPECT_EQ(vul::tools::FlattenIniText("=x\nk=v=w", ',', pair), "=xk=v=w");
}

TEST_F(EventTextWriterTest, JsonStaysValidForEveryValueKindAndText)
{
    // Mixes characters that JSON must escape (quote, backslash, control characters) with some that
    // may stay as they are (slash, DEL), two-byte Cyrillic letters and a four-byte character that
    // needs a surrogate pair in UTF-16.
    const std::string awkward = "quote \" backslash \\ slash / bell \a esc \x1b del \x7f Привет 𝄞";
    Event event = MakeEvent();
    event.initiator = types::Initiator::User;
    event.userInfo.emplace();
    // The largest 32-bit value, which would show as -1 if it were printed as signed.
    event.userInfo->userId = 4294967295u;
    event.userInfo->userName = u"o\"brian\\";
    // These three fields all carry a uint32_t, and the field decides how it is shown: 3 becomes
    // the name Malware, 4096 stays a number, and 99, which names no certainty, gives an empty
    // text.
    AddField(event, types::AdditionalName::DetectType, variant_t(uint32_t{3}));
    AddField(event, types::AdditionalName::Size, variant_t(uint32_t{4096}));
    AddField(event, types::AdditionalName::DetectCertainty, variant_t(uint32_t{99}));
    AddField(event, types::AdditionalName::DetectName, variant_t(awkward.c_str()));
    AddField(event, types::AdditionalName::ObjectName, variant_t(u"\"quoted\"\t\u00e9\U0001F600"));
    AddField(event, types::AdditionalName::SystemDrive, variant_t(true));
    AddField(event, types::AdditionalName::ProcessId, variant_t(int32_t{-12}));
    AddField(event, types::AdditionalName::ObjectId, variant_t(int64_t{-9000000000}));
    AddField(event, types::AdditionalName::FileSize, variant_t(uint64_t{18446744073709551615ull}));
    // The date variant counts steps of 100 ns since 1601. 11644473600 is the number of seconds
    // from 1601 to 1970, and a second has 10000000 steps.
    AddField(event, types::AdditionalName::ExpirationDate,
             variant_t(oxa::types::variant_datetime_t{(kDate + 11644473600LL) * 10000000LL}));
    // A variant without a value is still written, with <CORRUPTED> in place of the text.
    AddField(event, types::AdditionalName::Information, variant_t());
    // The bytes ff and fe never occur in UTF-8; each is replaced by one question mark.
    AddField(event, types::AdditionalName::Path, variant_t("bad utf-8 \xff\xfe end"));
    // Field 40 has no name, so its value is stored under an empty key and read back below as
    // root[""].
    AddField(event, static_cast<types::AdditionalName::Type>(40), variant_t(u"no name"));
    // The quote and the backslash stand in the section and the key as well, so member names need
    // the same escaping as values.
    AddField(event, types::AdditionalName::Settings, variant_t(u"[Sec\"tion]\nKey\\1 = va\"lue\n"));

    const std::string text = Write(event, 1);
    const Json::Value root = Parse(text);
    EXPECT_EQ(root["UserName"].asString(), "o\"brian\\");
    EXPECT_EQ(root["UserId"].asString(), "4294967295");
    EXPECT_EQ(root["DetectType"].asString(), "Malware");
    EXPECT_EQ(root["Size"].asString(), "4096");
    EXPECT_EQ(root["DetectCertainty"].asString(), "");
    EXPECT_EQ(root["DetectName"].asString(), awkward);
    EXPECT_EQ(root["ObjectName"].asString(), "\"quoted\"\t\u00e9\U0001F600");
    EXPECT_EQ(root["SystemDrive"].asString(), "Yes");
    EXPECT_EQ(root["ProcessId"].asString(), "-12");
    EXPECT_EQ(root["ObjectId"].asString(), "-9000000000");
    EXPECT_EQ(root["FileSize"].asString(), "18446744073709551615");
    EXPECT_EQ(root["ExpirationDate"].asString(), LocalDate(kDate));
    EXPECT_EQ(root["Information"].asString(), "<CORRUPTED>");
    EXPECT_EQ(root["Path"].asString(), "bad utf-8 ?? end");
    EXPECT_EQ(root[""].asString(), "no name");
    EXPECT_EQ(root["Sec\"tion.Key\\1"].asString(), "va\"lue");

    // The lines form writes the same texts as they are.
    const std::string lines = Write(event, 0);
    EXPECT_NE(lines.find("DetectName=" + awkward + "\n"), std::string::npos);
    EXPECT_NE(lines.find("Information=<CORRUPTED>\n"), std::string::npos);
}

TEST_F(EventTextWriterTest, UnknownModeWritesNothing)
{
    std::ostringstream out;
    // Boost.Format throws this when it is fed more arguments than its format has places for. The
    // stream must still be empty afterwards, so a caller never gets half an event.
    EXPECT_THROW(vul::tools::WriteEvent(MakeEvent(), 2, out), boost::io::too_many_args);
    EXPECT_EQ(out.str(), "");
}

}  // namespace
