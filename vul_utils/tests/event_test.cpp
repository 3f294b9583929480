// The event record: defaults, deep copies of every kind of field value, the user part's move,
// field lookup, and the Qt meta-type functions.

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QMetaType>
#include <QVariant>

#include "oxa/structure_descriptor.h"
#include "oxa/testing/counting_allocator.h"
#include "vul_utils/event.h"

namespace {

using oxa::IAllocator;
using oxa::IObject;
using oxa::testing::CountingAllocator;
using oxa::types::string16_t;
using oxa::types::string8_t;
using oxa::types::variant_t;
using vul::AdditionalField;
using vul::Event;
namespace types = vul::types;

// A structure with a std::string member cannot be duplicated byte by byte: two objects would then
// own the same text. It therefore exercises the copy and destroy operations behind a structure
// value.
struct Sample {
    static constexpr oxa::types::serid_t serid = 0x5a3e0001u;
    std::string text = "a sample structure with a long text";
    int number = 17;
};

// Supplies the identifier, operations, name and size of Sample for code that handles it through an
// untyped pointer.
const oxa::detail::structure_descriptor kSampleDescriptor = {
    Sample::serid, &oxa::detail::StructureOperationsOf<Sample>::operations, "Sample", sizeof(Sample), nullptr};

// The length matters: the text has to come from the allocator, so that a copy shows up as a
// different data pointer and as additional live blocks.
const char16_t kLongName[] = u"a user name too long for the inline buffer";

class EventTest : public ::testing::Test {
  protected:
    // Runs after the test body's local variables are destroyed, so a block still alive is a leak.
    // A reference count of 1 means that the fixture's own pointer is the last one left.
    void TearDown() override {
        EXPECT_EQ(allocator_->LiveBlocks(), 0u);
        EXPECT_EQ(allocator_->BadFrees(), 0u);
        EXPECT_EQ(object_->RefCount(), 1u);
    }

    // The framework creates a new fixture object for each test, so the counts start afresh and one
    // test cannot disturb another.
    oxa::objptr_t<CountingAllocator> allocator_ = CountingAllocator::Create();
    // Any counted object will do as the object kind of a field value.
    oxa::objptr_t<CountingAllocator> object_ = CountingAllocator::Create();
};

TEST_F(EventTest, DefaultEventHasNoTypeNoUserAndTheCurrentTime) {
    // Reading the clock on both sides brackets the event's date, so the test does not depend on
    // how long construction takes or on a second changing meanwhile.
    const int64_t before = std::time(nullptr);
    Event event;
    const int64_t after = std::time(nullptr);
    EXPECT_EQ(event.id, 0);
    EXPECT_EQ(event.type, -1);
    EXPECT_EQ(event.dangerLevel, types::DangerLevel::Informational);
    EXPECT_EQ(event.initiator, types::Initiator::Product);
    EXPECT_FALSE(event.userInfo.has_value());
    EXPECT_GE(event.date, before);
    EXPECT_LE(event.date, after);
    EXPECT_TRUE(event.additionalData.empty());
    EXPECT_EQ(event.additionalData.get_allocator(), nullptr);

    // A copy keeps the source's date; it must not read the clock again.
    Event copy(event);
    EXPECT_EQ(copy.type, -1);
    EXPECT_EQ(copy.date, event.date);
    EXPECT_FALSE(copy.userInfo.has_value());
    EXPECT_EQ(copy.additionalData.data(), nullptr);  // nothing obtained for no fields
}

// One field value of each kind, how to make it and how to tell that a copy holds the same value
// in storage of its own.
struct KindCase {
    const char* kind;
    // Gets both the allocator and the counted object, and each kind uses what it needs. The caller
    // keeps ownership of both.
    std::function<variant_t(IAllocator*, IObject*)> make;
    // Returns nothing because the ASSERT macros need a void function. A failed one leaves only
    // this check and the calling test goes on.
    std::function<void(const variant_t& source, const variant_t& copy)> sameButOwn;
};

// Scalars are compared by value alone. Text, structure and byte values must also have a different
// address in the copy, while an object value must have the same one, because copying it shares the
// object.
std::vector<KindCase> KindCases() {
    return {
        {"bool", [](IAllocator*, IObject*) { return variant_t(true); },
         [](const variant_t&, const variant_t& c) { ASSERT_NE(c.get_if<bool>(), nullptr); EXPECT_TRUE(*c.get_if<bool>()); }},
        {"int32", [](IAllocator*, IObject*) { return variant_t(int32_t(-5)); },
         [](const variant_t&, const variant_t& c) { ASSERT_NE(c.get_if<int32_t>(), nullptr); EXPECT_EQ(*c.get_if<int32_t>(), -5); }},
        {"int64", [](IAllocator*, IObject*) { return variant_t(-(int64_t(1) << 40)); },
         [](const variant_t&, const variant_t& c) { ASSERT_NE(c.get_if<int64_t>(), nullptr); EXPECT_EQ(*c.get_if<int64_t>(), -(int64_t(1) << 40)); }},
        {"uint32", [](IAllocator*, IObject*) { return variant_t(uint32_t(4000000000u)); },
         [](const variant_t&, const variant_t& c) { ASSERT_NE(c.get_if<uint32_t>(), nullptr); EXPECT_EQ(*c.get_if<uint32_t>(), 4000000000u); }},
        {"uint64", [](IAllocator*, IObject*) { return variant_t(uint64_t(1) << 63); },
         [](const variant_t&, const variant_t& c) { ASSERT_NE(c.get_if<uint64_t>(), nullptr); EXPECT_EQ(*c.get_if<uint64_t>(), uint64_t(1) << 63); }},
        {"datetime", [](IAllocator*, IObject*) { return variant_t(oxa::types::variant_datetime_t{132537600000000000}); },
         [](const variant_t&, const variant_t& c) {
             ASSERT_NE(c.get_if<oxa::types::variant_datetime_t>(), nullptr);
             EXPECT_EQ(c.get_if<oxa::types::variant_datetime_t>()->ticks, 132537600000000000);
         }},
        {"string8", [](IAllocator* a, IObject*) { return variant_t(string8_t("/var/opt/some/rather/long/path", a)); },
         [](const variant_t& s, const variant_t& c) {
             ASSERT_NE(c.get_if<string8_t>(), nullptr);
             EXPECT_STREQ(c.get_if<string8_t>()->c_str(), "/var/opt/some/rather/long/path");
             EXPECT_NE(c.get_if<string8_t>()->data(), s.get_if<string8_t>()->data());
         }},
        {"string16", [](IAllocator* a, IObject*) { return variant_t(string16_t(kLongName, a)); },
         [](const variant_t& s, const variant_t& c) {
             ASSERT_NE(c.get_if<string16_t>(), nullptr);
             EXPECT_TRUE(*c.get_if<string16_t>() == kLongName);
             EXPECT_NE(c.get_if<string16_t>()->data(), s.get_if<string16_t>()->data());
         }},
        {"object", [](IAllocator*, IObject* o) { return variant_t(o); },
         [](const variant_t& s, const variant_t& c) { EXPECT_EQ(c.get_object(), s.get_object()); }},
        {"struct", [](IAllocator* a, IObject*) {
             // The sample is local and dies when the lambda returns, so the value has to hold a
             // duplicate by then.
             Sample sample;
             return variant_t(oxa::any_struct_t(&sample, &kSampleDescriptor, a));
         },
         [](const variant_t& s, const variant_t& c) {
             ASSERT_NE(c.get_if<oxa::any_struct_t>(), nullptr);
             const oxa::any_struct_t& copy = *c.get_if<oxa::any_struct_t>();
             // A different address together with an equal text shows that the structure was
             // duplicated through its operations and not shared.
             EXPECT_NE(copy.get(), s.get_if<oxa::any_struct_t>()->get());
             EXPECT_EQ(copy.serid(), Sample::serid);
             EXPECT_EQ(static_cast<const Sample*>(copy.get())->text, Sample().text);
         }},
        {"bytes", [](IAllocator* a, IObject*) {
             const uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
             return variant_t(oxa::types::byte_vector_t(bytes, sizeof bytes, a));
         },
         [](const variant_t& s, const variant_t& c) {
             ASSERT_NE(c.get_if<oxa::types::byte_vector_t>(), nullptr);
             EXPECT_TRUE(*c.get_if<oxa::types::byte_vector_t>() == *s.get_if<oxa::types::byte_vector_t>());
             EXPECT_NE(c.get_if<oxa::types::byte_vector_t>()->data(), s.get_if<oxa::types::byte_vector_t>()->data());
         }},
    };
}

// Numbers come in whichever integer kind the service chose; the first field of the id counts.
TEST_F(EventTest, NumberFieldsInEveryIntegerKind) {
    using vul::types::AdditionalName;
    // One event carries a field of each integer kind, a repeated id and a text field, so the
    // lookups below can be compared side by side.
    vul::Event event;
    event.additionalData.push_back(vul::AdditionalField{AdditionalName::TaskId, oxa::types::variant_t(std::uint64_t{7})});
    event.additionalData.push_back(vul::AdditionalField{AdditionalName::TaskId, oxa::types::variant_t(std::uint64_t{8})});
    event.additionalData.push_back(vul::AdditionalField{AdditionalName::TaskState, oxa::types::variant_t(std::uint32_t{6})});
    // A negative number keeps its sign while it is widened: -1 becomes the largest 64-bit value,
    // not 4294967295.
    event.additionalData.push_back(vul::AdditionalField{AdditionalName::ODSProgress, oxa::types::variant_t(std::int32_t{-1})});
    event.additionalData.push_back(vul::AdditionalField{AdditionalName::UpdateProgress, oxa::types::variant_t(std::int64_t{40})});
    event.additionalData.push_back(
        vul::AdditionalField{AdditionalName::TaskType, oxa::types::variant_t(oxa::types::string16_t(u"ODS"))});
    // A start value that no field holds, so an untouched output can be recognised.
    std::uint64_t value = 99;
    EXPECT_TRUE(event.GetAdditionalNumber(AdditionalName::TaskId, value));
    EXPECT_EQ(value, 7u);
    EXPECT_TRUE(event.GetAdditionalNumber(AdditionalName::TaskState, value));
    EXPECT_EQ(value, 6u);
    EXPECT_TRUE(event.GetAdditionalNumber(AdditionalName::ODSProgress, value));
    EXPECT_EQ(value, UINT64_MAX);
    EXPECT_TRUE(event.GetAdditionalNumber(AdditionalName::UpdateProgress, value));
    EXPECT_EQ(value, 40u);
    // Set again because the successful lookups overwrote it. Both failures, a field that is not a
    // number and a field that is absent, return false and must leave the 99 in place.
    value = 99;
    EXPECT_FALSE(event.GetAdditionalNumber(AdditionalName::TaskType, value));
    EXPECT_FALSE(event.GetAdditionalNumber(AdditionalName::PrevTaskState, value));
    EXPECT_EQ(value, 99u);
}

TEST_F(EventTest, CopyDuplicatesEveryKindOfValueAndTheUser) {
    for (const KindCase& c : KindCases()) {
        SCOPED_TRACE(c.kind);
        {
            // The event lives in an inner scope, so its blocks are returned before the next kind
            // is tried.
            Event event;
            event.id = 77;
            event.type = types::EventName::ThreatDetected;
            event.dangerLevel = types::DangerLevel::Critical;
            event.initiator = types::Initiator::User;
            event.userInfo.emplace(Event::UserInfo{1000, string16_t(kLongName, allocator_.get())});
            event.date = 1700000000;
            // Replaces the default vector, whose allocator is null, before anything is added. The
            // fields' storage is then counted by the fixture.
            event.additionalData = oxa::types::vector_t<AdditionalField>(allocator_.get());
            event.additionalData.push_back({types::AdditionalName::FileName, c.make(allocator_.get(), object_.get())});
            event.additionalData.push_back({types::AdditionalName::TaskId, variant_t(uint64_t(2))});

            // Taken once the source is complete, so later differences come from the copy alone.
            const size_t blocksBefore = allocator_->LiveBlocks();
            const uint32_t objectRefs = object_->RefCount();
            // Held on the heap so that it can be destroyed below while the source is still alive.
            auto copy = std::make_unique<Event>(event);
            EXPECT_EQ(copy->id, 77);
            EXPECT_EQ(copy->type, types::EventName::ThreatDetected);
            EXPECT_EQ(copy->dangerLevel, types::DangerLevel::Critical);
            EXPECT_EQ(copy->initiator, types::Initiator::User);
            EXPECT_EQ(copy->date, 1700000000);
            ASSERT_TRUE(copy->userInfo.has_value());
            EXPECT_EQ(copy->userInfo->userId, 1000u);
            EXPECT_TRUE(copy->userInfo->userName == kLongName);
            EXPECT_NE(copy->userInfo->userName.data(), event.userInfo->userName.data());
            // The copy goes on using the source's allocator, which therefore has to outlive both
            // events.
            EXPECT_EQ(copy->userInfo->userName.get_allocator(), allocator_.get());
            EXPECT_EQ(copy->additionalData.get_allocator(), allocator_.get());
            ASSERT_EQ(copy->additionalData.size(), 2u);
            EXPECT_EQ(copy->additionalData.capacity(), 2u);  // exactly the source's number of entries
            EXPECT_EQ(copy->additionalData[0].field, types::AdditionalName::FileName);
            EXPECT_EQ(copy->additionalData[1].field, types::AdditionalName::TaskId);
            c.sameButOwn(event.additionalData[0].value, copy->additionalData[0].value);
            EXPECT_GT(allocator_->LiveBlocks(), blocksBefore);
            // Copying an object value adds one reference to the shared object. For the other kinds
            // the object is not involved.
            if (std::string(c.kind) == "object") {
                EXPECT_EQ(object_->RefCount(), objectRefs + 1);
            }
            // Destroying the copy must return exactly what copying obtained: the block count and
            // the reference count are back at their earlier values, with the source intact.
            copy.reset();
            EXPECT_EQ(allocator_->LiveBlocks(), blocksBefore);
            EXPECT_EQ(object_->RefCount(), objectRefs);
        }
    }
}

// The initiator and the user part are independent, so the value User does not promise that a user
// is present. Code that reads userInfo has to test it first.
TEST_F(EventTest, UserInitiatedEventWithoutUserCopiesAndDestroys) {
    Event event;
    event.initiator = types::Initiator::User;
    Event copy(event);
    EXPECT_FALSE(copy.userInfo.has_value());
    Event assigned;
    // Gives the target a user of its own, so the assignment has to destroy an existing name. If it
    // merely marked the user as absent, TearDown would find the leaked block.
    assigned.userInfo.emplace(Event::UserInfo{5, string16_t(kLongName, allocator_.get())});
    assigned = copy;
    EXPECT_FALSE(assigned.userInfo.has_value());
}

TEST_F(EventTest, MovingTheUserPartLeavesTheSourceWithoutOne) {
    // A short name sits in the inline buffer, a long one on the heap.
    for (const char16_t* name : {u"root", kLongName}) {
        // A plain std::optional still holds a moved-from value after a move. This type is expected
        // to be empty afterwards.
        vul::ClearingOptional<Event::UserInfo> source;
        source.emplace(Event::UserInfo{42, string16_t(name, allocator_.get())});
        // Recorded before the move and later only compared. For "root" it points into the source
        // object itself, for the long name to a block from the allocator.
        const char16_t* heapBuffer = source->userName.data();
        const bool onHeap = std::u16string(name).size() > string16_t::inline_capacity;

        vul::ClearingOptional<Event::UserInfo> target(std::move(source));
        EXPECT_FALSE(source.has_value());
        ASSERT_TRUE(target.has_value());
        EXPECT_EQ(target->userId, 42u);
        EXPECT_TRUE(target->userName == name);
        // The addresses are equal exactly when the name was on the heap. An inline name has to be
        // copied into the target's own buffer, so its address changes.
        EXPECT_EQ(target->userName.data() == heapBuffer, onHeap);  // taken over, not copied
    }
    // Moving from an empty one must give an empty one and not touch a name that was never
    // constructed.
    vul::ClearingOptional<Event::UserInfo> empty;
    vul::ClearingOptional<Event::UserInfo> fromEmpty(std::move(empty));
    EXPECT_FALSE(fromEmpty.has_value());
}

TEST_F(EventTest, MovedFromEventKeepsNoUser) {
    std::vector<Event> events;
    for (int i = 0; i < 10; ++i) {  // growing the vector moves the events
        Event e;
        e.id = i;
        e.userInfo.emplace(Event::UserInfo{static_cast<uint32_t>(i), string16_t(kLongName, allocator_.get())});
        events.push_back(std::move(e));
        // Looking at the event after the move is deliberate: its user must already be gone here,
        // not just when it is destroyed.
        EXPECT_FALSE(e.userInfo.has_value());
    }
    // The users have to survive the moves made while the vector was growing.
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(events[i].userInfo.has_value());
        EXPECT_EQ(events[i].userInfo->userId, static_cast<uint32_t>(i));
    }
    Event target;
    // The same rule for move assignment. The element stays in the vector, without a user.
    target = std::move(events[3]);
    EXPECT_FALSE(events[3].userInfo.has_value());
    EXPECT_EQ(target.id, 3);
}

TEST_F(EventTest, GetAdditionalDataTakesTheFirstEntryWithTheId) {
    Event event;
    event.additionalData.push_back({types::AdditionalName::TaskName, variant_t(string16_t(u"first"))});
    event.additionalData.push_back({types::AdditionalName::TaskId, variant_t(uint64_t(9))});
    event.additionalData.push_back({types::AdditionalName::TaskName, variant_t(string16_t(u"second"))});

    variant_t data;
    // Zero means found. With two TaskName entries the earlier one is returned, so the order of
    // additionalData matters.
    EXPECT_EQ(event.GetAdditionalData(types::AdditionalName::TaskName, data), 0);
    ASSERT_NE(data.get_if<string16_t>(), nullptr);
    EXPECT_TRUE(*data.get_if<string16_t>() == u"first");

    // Holds a recognisable value beforehand. A failed lookup reports its error code and must
    // change neither the kind nor the number.
    variant_t untouched(int32_t(123));
    EXPECT_EQ(event.GetAdditionalData(types::AdditionalName::ObjectId, untouched), OXA_RESULT(0x8000004B));
    ASSERT_NE(untouched.get_if<int32_t>(), nullptr);
    EXPECT_EQ(*untouched.get_if<int32_t>(), 123);
}

TEST_F(EventTest, MetaTypeFunctionsCopyOrDefaultConstructInPlace) {
    // Raw storage with the size and alignment of an event. The compiler runs no destructor for it,
    // so each construction below needs its own destruct call.
    alignas(Event) unsigned char place[sizeof(Event)];
    Event source;
    source.id = 5;
    source.userInfo.emplace(Event::UserInfo{7, string16_t(kLongName, allocator_.get())});
    source.additionalData.push_back({types::AdditionalName::Path, variant_t(string8_t("/tmp/a/long/enough/path/text"))});

    // With a source the function copy-constructs into the given place and returns that same
    // address.
    Event* copy = static_cast<Event*>(vul::EventMetaTypeConstruct(place, &source));
    ASSERT_EQ(static_cast<void*>(copy), static_cast<void*>(place));
    EXPECT_EQ(copy->id, 5);
    ASSERT_TRUE(copy->userInfo.has_value());
    EXPECT_TRUE(copy->userInfo->userName == kLongName);
    ASSERT_EQ(copy->additionalData.size(), 1u);
    // Must come before the storage is used again. Constructing over a living event would lose its
    // name block, and TearDown would report the leak.
    vul::EventMetaTypeDestruct(place);

    // A null source asks for a default event. It has to start clean although the storage held
    // another event before.
    Event* fresh = static_cast<Event*>(vul::EventMetaTypeConstruct(place, nullptr));
    EXPECT_EQ(fresh->type, -1);
    EXPECT_FALSE(fresh->userInfo.has_value());
    vul::EventMetaTypeDestruct(place);
}

TEST_F(EventTest, RegisteredAsVulEventWithoutMovableFlag) {
    const int id = vul::RegisterEventMetaType();
    // Registering again must return the same id, so callers need not track whether it has been
    // done. Looking up by name and by type leads to that id too.
    EXPECT_EQ(vul::RegisterEventMetaType(), id);
    EXPECT_EQ(QMetaType::type("vul::Event"), id);
    EXPECT_EQ(qMetaTypeId<Event>(), id);
    const QMetaType::TypeFlags flags = QMetaType::typeFlags(id);
    EXPECT_TRUE(flags & QMetaType::NeedsConstruction);
    EXPECT_TRUE(flags & QMetaType::NeedsDestruction);
    EXPECT_TRUE(flags & QMetaType::WasDeclaredAsMetaType);
    // A movable type may be relocated by Qt by copying its bytes, without calling constructors.
    // The flag must stay off so that events are moved through their own functions.
    EXPECT_FALSE(flags & QMetaType::MovableType);
    EXPECT_EQ(QMetaType::sizeOf(id), static_cast<int>(sizeof(Event)));

    Event source;
    source.id = 11;
    source.userInfo.emplace(Event::UserInfo{3, string16_t(kLongName, allocator_.get())});
    {
        // The variant holds its own copy of the event and value() makes another. Both are
        // destroyed at the end of this scope, and TearDown then confirms that their names were
        // returned to the allocator.
        QVariant held = QVariant::fromValue(source);
        Event back = held.value<Event>();
        EXPECT_EQ(back.id, 11);
        ASSERT_TRUE(back.userInfo.has_value());
        EXPECT_TRUE(back.userInfo->userName == kLongName);
    }
}

}  // namespace
