/*
 * Tests the byte codec for events, event filters and variants, and the reader that cuts a byte
 * stream into frames, all in memory without a socket. The codec tests write a value with Writer,
 * read the bytes with Reader and compare the parts, or feed cut and hand-made bytes and expect a
 * refusal. The frame tests build bytes with MakeFrame, pass them to FrameReader through Feed and
 * take whole frames out with Next. Both readers keep their state between calls: data is consumed
 * in order, and once one has failed it stays failed.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/remoting/byte_order.h"
#include "platform/remoting/codec.h"
#include "platform/remoting/frame_reader.h"

namespace oxa::remoting {
namespace {

using types::variant_t;

// Fills the optional user part and adds two extra fields of different kinds, so one event
// exercises the optional, the list and the variant encoding together. The user name mixes Cyrillic
// and Latin letters and is long, so it is not limited to characters or lengths that a short string
// could hide.
vul::Event SampleEvent() {
    vul::Event event;
    event.id = -42;
    event.type = vul::types::EventName::ThreatDetected;
    event.dangerLevel = vul::types::DangerLevel::High;
    event.initiator = vul::types::Initiator::User;
    event.userInfo.emplace();
    event.userInfo->userId = 1000;
    event.userInfo->userName = types::string16_t(u"\u0418\u0432\u0430\u043d long name beyond inline");
    event.date = 1700000000;
    event.additionalData.push_back({vul::types::AdditionalName::ObjectName, variant_t(types::string16_t(u"/tmp/x"))});
    event.additionalData.push_back({vul::types::AdditionalName::TaskId, variant_t(std::uint32_t(7))});
    return event;
}

TEST(Codec, EventRoundTripKeepsEveryPart) {
    const vul::Event event = SampleEvent();
    Writer w;
    ASSERT_TRUE(w.Event(event));
    Reader r(w.Bytes());
    vul::Event back;
    ASSERT_TRUE(r.Event(back));
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(back.id, event.id);
    EXPECT_EQ(back.type, event.type);
    EXPECT_EQ(back.dangerLevel, event.dangerLevel);
    EXPECT_EQ(back.initiator, event.initiator);
    ASSERT_TRUE(back.userInfo.has_value());
    EXPECT_EQ(back.userInfo->userId, 1000u);
    EXPECT_TRUE(back.userInfo->userName == event.userInfo->userName);
    EXPECT_EQ(back.date, event.date);
    ASSERT_EQ(back.additionalData.size(), 2u);
    EXPECT_EQ(back.additionalData[0].field, vul::types::AdditionalName::ObjectName);
    ASSERT_NE(back.additionalData[0].value.get_if<types::string16_t>(), nullptr);
    EXPECT_TRUE(*back.additionalData[0].value.get_if<types::string16_t>() == types::string16_t(u"/tmp/x"));
    ASSERT_NE(back.additionalData[1].value.get_if<std::uint32_t>(), nullptr);
    EXPECT_EQ(*back.additionalData[1].value.get_if<std::uint32_t>(), 7u);
}

TEST(Codec, EventWithoutUserStaysWithoutUser) {
    vul::Event event;
    Writer w;
    ASSERT_TRUE(w.Event(event));
    Reader r(w.Bytes());
    vul::Event back;
    // The target starts with a user although the encoded event has none, so the reader must clear
    // the optional and not merely leave it alone.
    back.userInfo.emplace();
    ASSERT_TRUE(r.Event(back));
    EXPECT_FALSE(back.userInfo.has_value());
    EXPECT_EQ(back.type, event.type);
}

TEST(Codec, FilterRoundTrip) {
    vul::EventFilter filter;
    filter.AddEventType(vul::types::EventName::ObjectProcessingStarted);
    filter.fieldValues.push_back({vul::types::AdditionalName::TaskId, variant_t(std::int64_t(-5))});
    Writer w;
    ASSERT_TRUE(w.EventFilter(filter));
    Reader r(w.Bytes());
    vul::EventFilter back;
    ASSERT_TRUE(r.EventFilter(back));
    EXPECT_TRUE(r.AtEnd());
    ASSERT_EQ(back.eventTypes.size(), 1u);
    EXPECT_EQ(back.eventTypes[0], vul::types::EventName::ObjectProcessingStarted);
    // Compared with the source filter and not with a fixed number, since the test itself adds no
    // exclusions and takes whatever the filter holds.
    ASSERT_EQ(back.excludedEventTypes.size(), filter.excludedEventTypes.size());
    for (std::size_t i = 0; i < back.excludedEventTypes.size(); ++i)
        EXPECT_EQ(back.excludedEventTypes[i], filter.excludedEventTypes[i]);
    ASSERT_EQ(back.fieldValues.size(), 1u);
    EXPECT_EQ(*back.fieldValues[0].value.get_if<std::int64_t>(), -5);
}

// Every scalar and text kind survives the trip with its own tag.
TEST(Codec, VariantKindsRoundTrip) {
    types::byte_vector_t bytes;
    bytes.push_back(1);
    bytes.push_back(255);
    // Only the last of the sixteen bytes is set, so a copy that stops early loses it.
    types::variant_bytes16_t b16{};
    b16.bytes[15] = 9;
    // Many of the numbers fit only their own type: 200 is above the signed 8-bit limit of 127,
    // 60000 above 32767, 4000000000 above 2147483647, and -(2^40) needs more than 32 bits. A value
    // read with the wrong width or sign comes back different.
    const variant_t values[] = {
        variant_t(),
        variant_t(true),
        variant_t(std::int8_t(-3)),
        variant_t(std::int16_t(-300)),
        variant_t(std::int32_t(-70000)),
        variant_t(-(std::int64_t(1) << 40)),
        variant_t(std::uint8_t(200)),
        variant_t(std::uint16_t(60000)),
        variant_t(std::uint32_t(4000000000u)),
        variant_t(std::uint64_t(1) << 63),
        variant_t(types::variant_datetime_t{133000000000000000}),
        variant_t(types::string8_t("narrow text that is longer than inline")),
        variant_t(types::string16_t(u"wide")),
        variant_t(bytes),
        variant_t(b16),
        variant_t::MakeByte1(0x7f),
        variant_t::MakeScalar8(0x0102030405060708ull),
    };
    for (const variant_t& value : values) {
        Writer w;
        ASSERT_TRUE(w.Variant(value)) << value.type();
        Reader r(w.Bytes());
        variant_t back;
        ASSERT_TRUE(r.Variant(back)) << value.type();
        EXPECT_TRUE(r.AtEnd());
        // Equal numbers of different kinds are different variants, so the type is compared as well
        // as the content.
        EXPECT_EQ(back.type(), value.type());
        Writer again;
        ASSERT_TRUE(again.Variant(back));
        // Comparing the second encoding with the first checks the content of every kind in one
        // way, without a separate accessor for each.
        EXPECT_EQ(again.Bytes(), w.Bytes()) << value.type();
    }
}

TEST(Codec, ObjectsAndStructuresDoNotCross) {
    Writer w;
    // The kind alone decides: even a null object pointer is refused, because a pointer means
    // nothing in another process.
    EXPECT_FALSE(w.Variant(variant_t(static_cast<IObject*>(nullptr))));
}

// Bad input of each kind is refused without reading past the end or allocating what it claims.
TEST(Codec, MalformedInputIsRefused) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // Each row starts with a variant's four-byte little-endian tag. In the last row 07 10 00 00 is
    // tag 0x1007, 05 00 00 00 is a length of 5, and only one byte follows. In the truncated
    // number, tag 6 calls for eight bytes and three are there.
    const std::vector<Case> cases = {
        {"string longer than the data", {0xff, 0xff, 0xff, 0x7f, 'a'}},
        {"unknown variant tag", {0x63, 0, 0, 0}},
        {"object variant tag", {13, 0, 0, 0, 0, 0, 0, 0}},
        {"structure variant tag", {17, 0, 0, 0}},
        {"reference variant tag", {0x0f, 0x40, 0, 0}},
        {"bool that is not 0 or 1", {2, 0, 0, 0, 2}},
        {"truncated u64", {6, 0, 0, 0, 1, 2, 3}},
        {"byte vector longer than the data", {0x07, 0x10, 0, 0, 5, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        Reader r(c.bytes);
        variant_t value;
        EXPECT_FALSE(r.Variant(value)) << c.name;
        EXPECT_FALSE(r.ok()) << c.name;
        std::uint8_t more;
        EXPECT_FALSE(r.U8(more)) << c.name << ": a failed reader stays failed";
    }
}

TEST(Codec, HugeCountsAreRefusedBeforeAllocating) {
    // An event whose field list claims four billion entries in a few bytes.
    Writer w;
    // Writes an event's fixed part by hand, with the user flag off, and ends with the count of its
    // extra fields. Everything before the count is valid, so the reader gets that far and must
    // then compare the count with the zero bytes left.
    w.I64(1);
    w.I32(1);
    w.I32(4);
    w.I32(2);
    w.Bool(false);
    w.I64(0);
    w.U32(0xffffffffu);
    Reader r(w.Bytes());
    vul::Event event;
    EXPECT_FALSE(r.Event(event));
    // For a filter the count comes first, so these four bytes are the whole input: 0xffffffff
    // entries and no data.
    std::vector<std::uint8_t> types = {0xff, 0xff, 0xff, 0xff};
    Reader r2(types);
    vul::EventFilter filter;
    EXPECT_FALSE(r2.EventFilter(filter));
}

TEST(Codec, EveryTruncationOfAnEventFails) {
    Writer w;
    ASSERT_TRUE(w.Event(SampleEvent()));
    for (std::size_t n = 0; n < w.Bytes().size(); ++n) {
        Reader r(w.Bytes().data(), n);
        vul::Event event;
        EXPECT_FALSE(r.Event(event)) << n;
    }
}

// Takes the header's length from the payload, so a frame is consistent until a test changes a byte
// of it. Target and operation are fixed values that the frame tests only compare or ignore.
std::vector<std::uint8_t> MakeFrame(wire::FrameKind kind, std::uint64_t id, std::vector<std::uint8_t> payload) {
    wire::FrameHeader h;
    h.kind = kind;
    h.requestId = id;
    h.target = 0x3a110e55;
    h.operation = 3;
    h.length = static_cast<std::uint32_t>(payload.size());
    std::vector<std::uint8_t> bytes(wire::kHeaderSize);
    wire::EncodeHeader(h, bytes.data());
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

TEST(FrameReader, FramesComeOutWholeWhateverTheChunking) {
    std::vector<std::uint8_t> stream;
    for (std::uint64_t id = 1; id <= 3; ++id) {
        // The payloads are 10, 20 and 30 bytes long and filled with the frame's own id, so bytes
        // that slip from one frame into another are noticed.
        auto f = MakeFrame(wire::FrameKind::Call, id, std::vector<std::uint8_t>(id * 10, std::uint8_t(id)));
        stream.insert(stream.end(), f.begin(), f.end());
    }
    // Single bytes and chunks of 7 split headers and payloads in the middle, while the last size
    // delivers all three frames in one Feed.
    for (std::size_t chunk : {std::size_t(1), std::size_t(7), std::size_t(24), stream.size()}) {
        FrameReader reader;
        std::vector<Frame> frames;
        for (std::size_t at = 0; at < stream.size(); at += chunk) {
            // The last chunk is usually shorter than the rest, hence the min. A chunk can complete
            // no frame or several, so Next is called until it has no more to give.
            reader.Feed(stream.data() + at, std::min(chunk, stream.size() - at));
            Frame frame;
            while (reader.Next(frame) == FrameReader::Status::Frame) frames.push_back(frame);
        }
        ASSERT_EQ(frames.size(), 3u) << chunk;
        for (std::uint64_t id = 1; id <= 3; ++id) {
            EXPECT_EQ(frames[id - 1].header.requestId, id);
            EXPECT_EQ(frames[id - 1].header.target, 0x3a110e55u);
            EXPECT_EQ(frames[id - 1].payload, std::vector<std::uint8_t>(id * 10, std::uint8_t(id)));
        }
        // Nothing may remain once the last frame is out, or the next frame would start with stray
        // bytes.
        EXPECT_EQ(reader.Buffered(), 0u);
    }
}

TEST(FrameReader, BadHeadersFailForGood) {
    struct Case {
        const char* name;
        std::size_t offset;
        std::uint8_t value;
    };
    // Each row spoils one header byte of a good frame. Offset 3 is the high byte of the
    // little-endian length: with 0x7f there, a length of 3 becomes 0x7f000003, or 2,130,706,435,
    // far above the limit of 1024 given to the reader.
    const Case cases[] = {
        {"unknown kind", 4, 9},
        {"kind zero", 4, 0},
        {"unknown flag", 5, 0x80},
        {"reserved byte", 6, 1},
        {"length beyond the maximum", 3, 0x7f},
    };
    for (const Case& c : cases) {
        auto bytes = MakeFrame(wire::FrameKind::Reply, 1, {1, 2, 3});
        bytes[c.offset] = c.value;
        FrameReader reader(1024);
        reader.Feed(bytes.data(), bytes.size());
        Frame frame;
        EXPECT_EQ(reader.Next(frame), FrameReader::Status::Failed) << c.name;
        // After a bad header the reader cannot know where the next frame begins, so even a
        // well-formed frame must not bring it back.
        auto good = MakeFrame(wire::FrameKind::Reply, 2, {});
        reader.Feed(good.data(), good.size());
        EXPECT_EQ(reader.Next(frame), FrameReader::Status::Failed) << c.name;
    }
}

TEST(FrameReader, TruncatedFrameWaitsForTheRest) {
    auto bytes = MakeFrame(wire::FrameKind::Reply, 1, {1, 2, 3, 4});
    FrameReader reader;
    // Holds back just the last payload byte: the header is complete and valid, yet no frame may
    // come out. NeedMore is not a failure, and the same reader goes on when the byte arrives.
    reader.Feed(bytes.data(), bytes.size() - 1);
    Frame frame;
    EXPECT_EQ(reader.Next(frame), FrameReader::Status::NeedMore);
    reader.Feed(bytes.data() + bytes.size() - 1, 1);
    EXPECT_EQ(reader.Next(frame), FrameReader::Status::Frame);
}

}  // namespace
}  // namespace oxa::remoting
