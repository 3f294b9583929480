// The codec of the policy and settings records: round trips, the secret that stays behind, and
// refusal of whatever is cut short, overstated or nested too deep.
#include <gtest/gtest.h>

#include <functional>

#include "platform/remoting/codec.h"

namespace oxa::remoting {
namespace {

using vul::settings::SettingsChangeList;

vul::settings::AppSettings SampleSettings() {
    vul::settings::AppSettings settings;
    settings.sambaConfigPath = types::string8_t("/etc/samba/smb.conf");
    settings.traceFolder = types::string16_t(u"/var/log/\u043f\u0430\u043f\u043a\u0430");
    settings.traceLevel = 2;
    // Needs more than 32 bits: cut to 32 it would come back as 0x23456789, and the comparison
    // after the round trip would fail.
    settings.traceMaxFileSize = 0x123456789LL;
    settings.useTav = 2;
    settings.reservedFlag5 = false;
    settings.reservedSecret = types::string16_t(u"do not send");
    settings.eventsDatabasePath = types::string8_t("/var/db/events.sqlite");
    settings.reservedList1.push_back(types::string8_t("one"));
    // The two lists differ in length, one entry against two, so a codec that swapped them would be
    // noticed.
    settings.reservedList2.push_back(types::string8_t("two"));
    // An empty text is still an entry and must be counted after the round trip.
    settings.reservedList2.push_back(types::string8_t(""));
    return settings;
}

// The flag decides whether extraItems exists at all; when it is false the optional stays unset,
// which the reader must tell apart from a list that is present.
SettingsChangeList SampleList(bool withSecondList) {
    SettingsChangeList list;
    list.serid = 0x6009A125u;
    list.entries.push_back({types::string8_t("UseTAV"), types::string8_t("Basic")});
    list.entries.push_back({types::string8_t("Empty"), types::string8_t("")});
    if (withSecondList) {
        list.extraItems.emplace();
        list.extraItems->push_back({7, types::string8_t("seven")});
    }
    list.fromSettingsText = true;
    return list;
}

// One message of each shape: an id with a nested argument, a plain text, and one with neither.
types::vector_t<vul::TrMessage> SampleMessages() {
    types::vector_t<vul::TrMessage> arguments;
    arguments.push_back(vul::TrMessage::FromText("UseTAV"));
    types::vector_t<vul::TrMessage> messages;
    messages.push_back(vul::TrMessage::FromId(601, std::move(arguments)));
    messages.push_back(vul::TrMessage::FromText("plain"));
    messages.push_back(vul::TrMessage());
    return messages;
}

// Every proper prefix of a good encoding is refused.
void ExpectEveryPrefixRefused(const std::vector<std::uint8_t>& bytes, const std::function<bool(Reader&)>& read) {
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        Reader r(bytes.data(), size);
        // A prefix counts as accepted only if the read succeeds and uses up every byte. The size
        // is printed to show where the cut was.
        EXPECT_FALSE(read(r) && r.AtEnd()) << "prefix of " << size << " bytes";
    }
}

TEST(PolicySettingsCodec, PolicyCarriesTypeAndTexts) {
    vul::VulPolicy policy;
    policy.PolicyType = 7;
    policy.texts.push_back(types::string16_t(u"first"));
    policy.texts.push_back(types::string16_t(u""));
    Writer w;
    w.Policy(policy);
    vul::VulPolicy back;
    Reader r(w.Bytes());
    ASSERT_TRUE(r.Policy(back));
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(back.PolicyType, 7);
    ASSERT_EQ(back.texts.size(), 2u);
    EXPECT_EQ(back.texts[0], types::string16_t(u"first"));
    // A new policy is made for each prefix, so nothing read from a shorter one can carry over.
    ExpectEveryPrefixRefused(w.Bytes(), [](Reader& in) {
        vul::VulPolicy p;
        return in.Policy(p);
    });
}

TEST(PolicySettingsCodec, AppSettingsRoundTripWithoutTheSecret) {
    const vul::settings::AppSettings settings = SampleSettings();
    Writer w;
    w.AppSettings(settings);
    vul::settings::AppSettings back;
    Reader r(w.Bytes());
    ASSERT_TRUE(r.AppSettings(back));
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(back.sambaConfigPath, settings.sambaConfigPath);
    EXPECT_EQ(back.traceFolder, settings.traceFolder);
    EXPECT_EQ(back.traceLevel, 2);
    EXPECT_EQ(back.traceMaxFileSize, 0x123456789LL);
    EXPECT_EQ(back.useTav, 2);
    EXPECT_FALSE(back.reservedFlag5);
    EXPECT_EQ(back.eventsDatabasePath, settings.eventsDatabasePath);
    ASSERT_EQ(back.reservedList2.size(), 2u);
    EXPECT_EQ(back.reservedList2[0], types::string8_t("two"));
    EXPECT_EQ(back.reservedSecret.size(), 0u) << "the secret text never leaves the service";
    const std::string wire(w.Bytes().begin(), w.Bytes().end());
    // The length is passed because the literal contains zero bytes, and a constructor without it
    // would stop after the first letter. The 12 bytes are the six characters "do not" as
    // little-endian UTF-16.
    const std::string secret("d\0o\0 \0n\0o\0t\0", 12);
    // Looks at the bytes themselves, since an empty field after reading could also mean that the
    // secret was sent and the reader skipped it.
    EXPECT_EQ(wire.find(secret), std::string::npos);
    ExpectEveryPrefixRefused(w.Bytes(), [](Reader& in) {
        vul::settings::AppSettings s;
        return in.AppSettings(s);
    });
}

TEST(PolicySettingsCodec, ChangeListAndOptionsRoundTrip) {
    for (bool withSecondList : {false, true}) {
        SCOPED_TRACE(withSecondList ? "with a second list" : "without");
        const SettingsChangeList list = SampleList(withSecondList);
        vul::SetAppSettingsOptions options;
        options.acceptTav = true;
        options.comment = types::string16_t(u"why");
        Writer w;
        // Both records share one buffer without a separator, so the read of the list must stop
        // exactly where the options begin, and the reads must keep this order.
        w.ChangeList(list);
        w.SetAppSettingsOptions(options);
        Reader r(w.Bytes());
        SettingsChangeList back;
        vul::SetAppSettingsOptions backOptions;
        ASSERT_TRUE(r.ChangeList(back) && r.SetAppSettingsOptions(backOptions));
        EXPECT_TRUE(r.AtEnd());
        EXPECT_EQ(back.serid, list.serid);
        ASSERT_EQ(back.entries.size(), 2u);
        EXPECT_EQ(back.entries[0].first, types::string8_t("UseTAV"));
        EXPECT_EQ(back.entries[0].second, types::string8_t("Basic"));
        // Checked for both values of the flag: an absent list must come back absent, not as an
        // empty one.
        EXPECT_EQ(back.extraItems.has_value(), withSecondList);
        if (withSecondList) {
            ASSERT_EQ(back.extraItems->size(), 1u);
            EXPECT_EQ((*back.extraItems)[0].number, 7u);
        }
        EXPECT_TRUE(back.fromSettingsText);
        EXPECT_FALSE(back.reserved);
        // The test never sets mode, so 1 is what a default-constructed options record is expected
        // to carry across.
        EXPECT_EQ(backOptions.mode, 1u);
        EXPECT_TRUE(backOptions.acceptTav);
        ASSERT_TRUE(backOptions.comment.has_value());
        // A cut inside the list fails the first read and a later one fails the second. A prefix
        // that ends exactly after the list also has to fail, as no bytes are left for the options.
        ExpectEveryPrefixRefused(w.Bytes(), [](Reader& in) {
            SettingsChangeList l;
            vul::SetAppSettingsOptions o;
            return in.ChangeList(l) && in.SetAppSettingsOptions(o);
        });
    }
}

TEST(PolicySettingsCodec, MessagesRoundTripNested) {
    const types::vector_t<vul::TrMessage> messages = SampleMessages();
    Writer w;
    // Unlike the other writers used here, this one reports success, because it refuses messages
    // nested too deep.
    ASSERT_TRUE(w.TrMessages(messages));
    Reader r(w.Bytes());
    types::vector_t<vul::TrMessage> back;
    ASSERT_TRUE(r.TrMessages(back));
    EXPECT_TRUE(r.AtEnd());
    ASSERT_EQ(back.size(), 3u);
    ASSERT_TRUE(back[0].composite.has_value());
    EXPECT_FALSE(back[0].text.has_value());
    EXPECT_EQ(back[0].composite->id, 601u);
    ASSERT_EQ(back[0].composite->arguments.size(), 1u);
    EXPECT_EQ(*back[0].composite->arguments[0].text, types::string8_t("UseTAV"));
    EXPECT_EQ(*back[1].text, types::string8_t("plain"));
    // A message with neither text nor composite is valid and must not come back as an empty text.
    EXPECT_FALSE(back[2].text.has_value() || back[2].composite.has_value());
    ExpectEveryPrefixRefused(w.Bytes(), [](Reader& in) {
        types::vector_t<vul::TrMessage> m;
        return in.TrMessages(m);
    });
}

TEST(PolicySettingsCodec, RefusesDeepNestingOverstatedCountsAndBadFlags) {
    // Messages nested beyond the bound: the writer refuses them, and so does a reader of
    // hand-made bytes.
    vul::TrMessage deep = vul::TrMessage::FromText("leaf");
    // Each pass wraps the previous message as the only argument of a new one, so the leaf ends up
    // under kMaxDepth + 2 composites, past the bound.
    for (int i = 0; i < Reader::kMaxDepth + 2; ++i) {
        types::vector_t<vul::TrMessage> arguments;
        arguments.push_back(std::move(deep));
        deep = vul::TrMessage::FromId(1, std::move(arguments));
    }
    types::vector_t<vul::TrMessage> deepList;
    deepList.push_back(deep);
    EXPECT_FALSE(Writer().TrMessages(deepList));
    // The writer will not produce such nesting, so the bytes are put together field by field to
    // test the reader on its own.
    Writer handMade;
    handMade.U32(1);
    for (int i = 0; i < Reader::kMaxDepth + 2; ++i) {
        // One level of nesting: no text, a composite present, its id 1, and a count of one
        // argument, which the next pass supplies.
        handMade.Bool(false);
        handMade.Bool(true);
        handMade.U32(1);
        handMade.U32(1);
    }
    {
        Reader r(handMade.Bytes());
        types::vector_t<vul::TrMessage> m;
        EXPECT_FALSE(r.TrMessages(m));
    }
    // A count far beyond the bytes that follow is refused before anything is allocated.
    Writer huge;
    huge.U32(0x6009A125u);
    // Claims 4294967295 entries right after the serid, with nothing behind the count.
    huge.U32(0xFFFFFFFFu);
    {
        Reader r(huge.Bytes());
        SettingsChangeList l;
        EXPECT_FALSE(r.ChangeList(l));
    }
    Writer hugeMessages;
    // The largest value that stays positive as a signed 32-bit number, so a test for negative
    // counts alone would let it through.
    hugeMessages.U32(0x7FFFFFFFu);
    {
        Reader r(hugeMessages.Bytes());
        types::vector_t<vul::TrMessage> m;
        EXPECT_FALSE(r.TrMessages(m));
    }
    // A presence flag other than 0 or 1.
    Writer badFlag;
    badFlag.U32(1);
    // Sits where the first flag of the only message is read; 2 must be refused and not taken as
    // true.
    badFlag.U8(2);
    {
        Reader r(badFlag.Bytes());
        types::vector_t<vul::TrMessage> m;
        EXPECT_FALSE(r.TrMessages(m));
    }
}

}  // namespace
}  // namespace oxa::remoting
