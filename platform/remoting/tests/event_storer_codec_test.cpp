// The event storage across the remoting: the events and the query reply round trip, input that is
// cut short or claims more than it carries is refused, and the stub hands the storage only records
// that decode and never answers more than one frame holds.
#include "platform/remoting/event_storer_codec.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/remoting/backup_codec.h"
#include "platform/remoting/client_connection.h"
#include "platform/remoting/counted_object.h"
#include "platform/remoting/event_storer_proxy.h"
#include "platform/remoting/wire.h"
#include "vul_utils/query_condition.h"

namespace oxa::remoting {
namespace {

using Field = vul::types::AdditionalName;

// The result depends only on the id, so two calls with the same id give equal events and their
// encodings can be compared byte by byte. The id also shifts the date: id 3 gives 1700000003. The
// additional data holds one integer and one UTF-16 text, so both kinds of variant pass through the
// codec.
vul::Event SampleEvent(std::int64_t id) {
    vul::Event event;
    event.id = id;
    event.type = vul::types::EventName::ThreatDetected;
    event.dangerLevel = vul::types::DangerLevel::Critical;
    event.initiator = vul::types::Initiator::User;
    event.date = 1700000000 + id;
    event.userInfo.emplace();
    event.userInfo->userId = 1000;
    event.userInfo->userName = types::string16_t(u"\u0430\u043b\u0438\u0441\u0430");
    event.additionalData.push_back({Field::TaskId, types::variant_t(std::uint64_t{13})});
    event.additionalData.push_back({Field::FileName, types::variant_t(types::string16_t(u"/tmp/x"))});
    return event;
}

std::vector<std::uint8_t> Encoded(const types::vector_t<vul::Event>& events) {
    Writer out;
    // EXPECT rather than ASSERT, because a fatal gtest assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(WriteEventQueryReply(out, types::string16_t(u"why"), events));
    return out.Bytes();
}

TEST(EventStorerCodec, EventsAndTheReplyRoundTrip) {
    types::vector_t<vul::Event> events;
    for (int i = 1; i <= 3; ++i) events.push_back(SampleEvent(i));
    const std::vector<std::uint8_t> bytes = Encoded(events);
    Reader in(bytes);
    std::optional<types::string16_t> text;
    types::vector_t<vul::Event> read;
    read.push_back(SampleEvent(99));  // the answer is appended
    ASSERT_TRUE(ReadEventQueryReply(in, text, read));
    EXPECT_TRUE(in.AtEnd());
    ASSERT_TRUE(text);
    EXPECT_TRUE(*text == types::string16_t(u"why"));
    // One event was in the list beforehand and three were decoded, so 1 + 3 = 4; a reader that
    // cleared the list first would leave 3.
    ASSERT_EQ(read.size(), 4u);
    Writer again;
    types::vector_t<vul::Event> tail;
    // Starts at 1 to skip the event that was there before the read. Encoding the other three again
    // and comparing bytes checks their fields without a comparison for each one.
    for (std::size_t i = 1; i < read.size(); ++i) tail.push_back(read[i]);
    ASSERT_TRUE(WriteEventQueryReply(again, types::string16_t(u"why"), tail));
    EXPECT_EQ(again.Bytes(), bytes);
}

TEST(EventStorerCodec, CutShortOrClaimingTooMuchIsRefused) {
    types::vector_t<vul::Event> events;
    events.push_back(SampleEvent(1));
    events.push_back(SampleEvent(2));
    const std::vector<std::uint8_t> bytes = Encoded(events);
    // Size 0 covers empty input, and the loop stops one byte short of the full encoding, which is
    // the valid one.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        Reader in(bytes.data(), size);
        std::optional<types::string16_t> text;
        types::vector_t<vul::Event> read;
        EXPECT_FALSE(ReadEventQueryReply(in, text, read) && in.AtEnd()) << size;
        // Holds even where the cut falls inside the second event: the first one, though complete
        // in the bytes, must not be left in the list.
        EXPECT_TRUE(read.empty()) << size;
    }
    // A count of events far beyond the bytes left fails before anything is made.
    Writer out;
    // No error text, then a count of 2147483647 events with no bytes behind it.
    out.Bool(false);
    out.U32(0x7FFFFFFF);
    Reader in(out.Bytes());
    std::optional<types::string16_t> text;
    types::vector_t<vul::Event> read;
    EXPECT_FALSE(ReadEventQueryReply(in, text, read));
    // The refusal must also leave the reader itself in its failed state, not just show in the
    // return value.
    EXPECT_FALSE(in.ok());
}

// A storage steered by the test: count and answer set what the next query gives, while calls and
// lastLimit record what reached it. It fills the list even when the answer is a failure, which
// lets the test see that the stub drops those events.
class ScriptedStorer final : public CountedObject<vul::IEventStorer> {
public:
    result_t Reserved1() override { return errNotImplemented; }
    result_t Query(const vul::QueryFilter& query, types::vector_t<vul::Event>& events,
                   std::optional<types::string16_t>& errorText) override {
        ++calls;
        lastLimit = query.limit;
        // The limit is recorded but not applied, so the test can have more events returned than
        // the query asked for.
        for (std::size_t i = 0; i < count; ++i) events.push_back(SampleEvent(static_cast<std::int64_t>(i + 1)));
        if (OXA_FAILED(answer)) errorText = types::string16_t(u"refused");
        return answer;
    }
    std::size_t count = 0;
    result_t answer = sOk;
    int calls = 0;
    std::uint32_t lastLimit = 0;
};

struct StubAnswer {
    result_t result;
    std::optional<types::string16_t> text;
    types::vector_t<vul::Event> events;
};

// Plays the client: encodes the filter, dispatches the call, then decodes the reply. The reply has
// to decode to its last byte for failed calls too, since the result code travels outside these
// bytes and the text inside them.
StubAnswer CallStub(vul::IEventStorer& storer, const vul::QueryFilter& query) {
    Writer args;
    EXPECT_TRUE(WriteQueryFilter(args, query));
    Reader in(args.Bytes());
    Writer outs;
    StubAnswer answer;
    answer.result = DispatchEventStorerCall(&storer, ops::kEventStorerQuery, in, outs);
    Reader reply(outs.Bytes());
    EXPECT_TRUE(ReadEventQueryReply(reply, answer.text, answer.events) && reply.AtEnd());
    return answer;
}

TEST(EventStorerStub, AnswersRefusalsAndAnswersTooLargeForAFrame) {
    ScriptedStorer storer;
    vul::QueryFilter query;
    query.limit = 100;
    query.conditions.push_back(vul::QueryCondition("TaskId", "==", std::uint64_t{13}));

    storer.count = 100;
    StubAnswer answer = CallStub(storer, query);
    EXPECT_EQ(answer.result, sOk);
    EXPECT_EQ(answer.events.size(), 100u);
    EXPECT_FALSE(answer.text);
    EXPECT_EQ(storer.lastLimit, 100u);

    // A refusal carries its text and no events, whatever the storage left in the list.
    storer.answer = errInvalidArgument;
    // The count is still 100 here, so the storage hands over 100 events together with its refusal.
    answer = CallStub(storer, query);
    EXPECT_EQ(answer.result, errInvalidArgument);
    EXPECT_TRUE(answer.events.empty());
    ASSERT_TRUE(answer.text);
    EXPECT_TRUE(*answer.text == types::string16_t(u"refused"));

    // More events than a frame carries: a refusal with a text instead of a frame that would fail.
    storer.answer = sOk;
    // This many events overflow the payload as soon as one takes more than 60 bytes encoded.
    storer.count = wire::kDefaultMaxPayload / 60;
    answer = CallStub(storer, query);
    // The storage itself answered sOk this time, so the error code and the text below come from
    // the stub.
    EXPECT_EQ(answer.result, errInvalidArgument);
    EXPECT_TRUE(answer.events.empty());
    ASSERT_TRUE(answer.text);

    // Arguments that do not decode never reach the storage.
    const int calls = storer.calls;
    const std::uint8_t garbage[] = {1, 0, 0, 0, 9};
    Reader in(garbage, sizeof garbage);
    Writer outs;
    EXPECT_EQ(DispatchEventStorerCall(&storer, ops::kEventStorerQuery, in, outs), errBadData);
    // The reader was already used by the failed call above, yet the answer is errMethodNotFound
    // and not errBadData: an unknown operation is refused whatever the state of the arguments.
    EXPECT_EQ(DispatchEventStorerCall(&storer, 9, in, outs), errMethodNotFound);
    EXPECT_EQ(storer.calls, calls);
}

// A storage that answers in the encoding already: the stub sends its bytes as they are.
class EncodedStorer final : public CountedObject<vul::IEventStorer>, public EncodedEventQuery {
public:
    result_t Reserved1() override { return errNotImplemented; }
    result_t Query(const vul::QueryFilter&, types::vector_t<vul::Event>&, std::optional<types::string16_t>&) override {
        // The count and the error both expose a stub that takes the plain path although the
        // encoded one is offered.
        ++plainCalls;
        return errUnexpected;
    }
    result_t QueryEncoded(const vul::QueryFilter&, Writer& out, std::optional<types::string16_t>& errorText) override {
        types::vector_t<vul::Event> events;
        for (std::size_t i = 0; i < count; ++i) events.push_back(SampleEvent(static_cast<std::int64_t>(i + 1)));
        // Only the events are written here. The text goes back through errorText, and the stub has
        // to join the two into a reply that ReadEventQueryReply accepts.
        WriteEvents(out, events);
        if (OXA_FAILED(answer)) errorText = types::string16_t(u"refused");
        return answer;
    }
    std::size_t count = 0;
    result_t answer = sOk;
    int plainCalls = 0;
};

TEST(EventStorerStub, AnEncodedAnswerCrossesAsItIs) {
    EncodedStorer storer;
    vul::QueryFilter query;
    query.limit = 100;
    storer.count = 3;
    StubAnswer answer = CallStub(storer, query);
    EXPECT_EQ(answer.result, sOk);
    ASSERT_EQ(answer.events.size(), 3u);
    EXPECT_EQ(answer.events[2].id, 3);
    EXPECT_FALSE(answer.text);

    storer.answer = errInvalidArgument;  // what it wrote before failing does not cross
    answer = CallStub(storer, query);
    EXPECT_EQ(answer.result, errInvalidArgument);
    EXPECT_TRUE(answer.events.empty());
    ASSERT_TRUE(answer.text);

    storer.answer = sOk;
    // Bytes that arrive already encoded are held to the same frame limit as a list of events.
    storer.count = wire::kDefaultMaxPayload / 60;
    answer = CallStub(storer, query);
    EXPECT_EQ(answer.result, errInvalidArgument);
    EXPECT_TRUE(answer.events.empty());
    ASSERT_TRUE(answer.text);
    // Covers all three queries above, the refused ones included: a failed or oversized encoded
    // answer must not make the stub retry through Query.
    EXPECT_EQ(storer.plainCalls, 0);
}

}  // namespace
}  // namespace oxa::remoting
