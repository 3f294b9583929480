// The application information across the remoting: every field round-trips, input cut short or
// claiming more than it carries is refused without touching the target, and the service's stub
// never hands a record that did not decode to the provider.
#include "platform/remoting/app_info_codec.h"

#include <gtest/gtest.h>

#include "platform/remoting/app_info_provider_proxy.h"
#include "platform/remoting/client_connection.h"
#include "platform/remoting/counted_object.h"
#include "platform/remoting/remote_interfaces.h"

namespace oxa::remoting {
namespace {

// Gives the fields values that a lossy codec would change: negative numbers, the largest signed
// 64-bit value, a message that carries an argument list of its own, and components that differ by
// index. Component 11, for example, gets availability 11 * 3 = 33 and, 11 being odd, enabled =
// false, which is what the round trip checks.
vul::AppInfo SampleInfo() {
    vul::AppInfo info;
    info.reserved1 = 0x11223344;
    info.messages1.push_back(vul::TrMessage::FromText("first"));
    types::vector_t<vul::TrMessage> arguments;
    arguments.push_back(vul::TrMessage::FromText("argument"));
    info.messages19.push_back(vul::TrMessage::FromId(602, std::move(arguments)));
    info.productVersion = types::string8_t("9.9.9.9");
    info.lastUpdateTime = 133444736000000000LL;
    info.lastMyCompScanTime = -5;
    info.text8 = types::string8_t("eight");
    info.isRollbackAvailable = true;
    info.basesInfo.state = 3;
    info.basesInfo.releaseDate = 0x7FFFFFFFFFFFFFFFLL;
    info.updateInstallState = -2;
    info.text17 = types::string8_t("seventeen");
    info.flag25 = false;
    for (std::size_t i = 0; i < vul::AppInfo::ComponentCount; ++i) {
        info.components[i].enabled = i % 2 == 0;
        info.components[i].availability = static_cast<std::uint32_t>(i * 3);
    }
    info.flag28 = true;
    return info;
}

// Uses EXPECT rather than ASSERT because the ASSERT macros can only stand in a function that
// returns void. A failed write is reported, and the bytes written so far are still returned.
std::vector<std::uint8_t> Encode(const vul::AppInfo& info) {
    Writer out;
    EXPECT_TRUE(WriteAppInfo(out, info));
    return out.Take();
}

TEST(AppInfoCodec, EveryFieldRoundTrips) {
    const vul::AppInfo sample = SampleInfo();
    const std::vector<std::uint8_t> bytes = Encode(sample);
    Reader in(bytes);
    vul::AppInfo read;
    ASSERT_TRUE(ReadAppInfo(in, read));
    EXPECT_TRUE(in.AtEnd());
    // Encoding the decoded record again and comparing bytes covers the written fields that have no
    // check of their own below, without needing a comparison operator on the record.
    EXPECT_EQ(Encode(read), bytes);
    EXPECT_EQ(read.basesInfo.state, 3u);
    EXPECT_EQ(read.basesInfo.releaseDate, sample.basesInfo.releaseDate);
    EXPECT_EQ(read.lastMyCompScanTime, -5);
    EXPECT_EQ(read.updateInstallState, -2);
    EXPECT_TRUE(read.isRollbackAvailable);
    EXPECT_EQ(read.components[11].availability, 33u);
    EXPECT_FALSE(read.components[11].enabled);
    ASSERT_EQ(read.messages19.size(), 1u);
    EXPECT_EQ(std::string(read.productVersion.c_str()), "9.9.9.9");
}

TEST(AppInfoCodec, ShortOrBadInputLeavesTheTargetAlone) {
    const std::vector<std::uint8_t> bytes = Encode(SampleInfo());
    // Tries each proper prefix, from no bytes at all to one byte short, so the cut falls inside
    // every number, length and text once.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        Reader in(bytes.data(), size);
        vul::AppInfo target;
        // 77 marks the target: a decoder that filled it field by field before it noticed the cut
        // could overwrite the mark.
        target.basesInfo.state = 77;
        EXPECT_FALSE(ReadAppInfo(in, target)) << size;
        EXPECT_EQ(target.basesInfo.state, 77u) << size;
        EXPECT_FALSE(in.ok());
    }
    // A first message list that claims a billion entries.
    std::vector<std::uint8_t> huge = bytes;
    // The four bytes from offset 4 are a little-endian count: 00 CA 9A 3B reads as 0x3B9ACA00,
    // which is 1,000,000,000. The first four bytes stay as they were, so the reader gets as far as
    // the count.
    huge[4] = 0x00;
    huge[5] = 0xCA;
    huge[6] = 0x9A;
    huge[7] = 0x3B;
    Reader in(huge);
    vul::AppInfo target;
    EXPECT_FALSE(ReadAppInfo(in, target));
    // A flag that is neither 0 nor 1 (the last byte is the final flag).
    std::vector<std::uint8_t> flag = bytes;
    flag.back() = 2;
    Reader flagIn(flag);
    EXPECT_FALSE(ReadAppInfo(flagIn, target));
}

// Changes the record even when answer is an error. An empty reply to a failing call therefore
// shows that the stub held the record back, not that there was nothing to send.
class CountingProvider final : public CountedObject<vul::IAppInfoProvider> {
public:
    result_t GetAppInfo(vul::AppInfo& info) override {
        ++calls;
        info.basesInfo.state = 2;
        return answer;
    }
    int calls = 0;
    result_t answer = sOk;
};

TEST(AppInfoStub, DecodesFillsAndRefuses) {
    auto* provider = new CountingProvider;
    EXPECT_NE(FindRemoteInterface(vul::iidAppInfoProvider), nullptr);
    // The call needs nothing from the client while it runs, so it may be served on the
    // connection's reader thread.
    EXPECT_FALSE(StubMayCallBack(vul::iidAppInfoProvider, ops::kGetAppInfo));

    // The caller's record goes in and comes back filled.
    const std::vector<std::uint8_t> args = Encode(SampleInfo());
    {
        Reader in(args);
        Writer outs;
        EXPECT_EQ(DispatchAppInfoCall(provider, ops::kGetAppInfo, in, outs), sOk);
        Reader back(outs.Bytes());
        vul::AppInfo filled;
        ASSERT_TRUE(ReadAppInfo(back, filled));
        EXPECT_EQ(filled.basesInfo.state, 2u);
        // The provider sets only the state, so -2 can only have come from the caller's record: the
        // argument is passed in and out, not just out.
        EXPECT_EQ(filled.updateInstallState, -2);
    }
    // Arguments that do not decode never reach the provider.
    {
        // One byte too few and one byte too many are both refused, so the stub has to check that
        // the arguments end exactly where the record does.
        std::vector<std::uint8_t> cut(args.begin(), args.end() - 1);
        Reader in(cut);
        Writer outs;
        EXPECT_EQ(DispatchAppInfoCall(provider, ops::kGetAppInfo, in, outs), errBadData);
        std::vector<std::uint8_t> longer = args;
        longer.push_back(0);
        Reader extra(longer);
        EXPECT_EQ(DispatchAppInfoCall(provider, ops::kGetAppInfo, extra, outs), errBadData);
        // Still the one call from the good arguments above.
        EXPECT_EQ(provider->calls, 1);
    }
    // A failing provider sends no record; an unknown operation is refused.
    provider->answer = errUnexpected;
    {
        Reader in(args);
        Writer outs;
        EXPECT_EQ(DispatchAppInfoCall(provider, ops::kGetAppInfo, in, outs), errUnexpected);
        EXPECT_TRUE(outs.Bytes().empty());
        Reader none(args);
        EXPECT_EQ(DispatchAppInfoCall(provider, 4, none, outs), errMethodNotFound);
    }
    // Gives back the reference the object was created with, since no smart pointer holds it here.
    provider->Release();
}

}  // namespace
}  // namespace oxa::remoting
