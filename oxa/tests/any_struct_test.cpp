/*
 * Checks any_struct_t, a holder that pairs a record with its descriptor and allocator, and the
 * registry and lookup that find descriptors by id. The first fixture gives the holders a counting
 * allocator, so that leaks, foreign frees and leftover references show up after each test. A
 * descriptor with counting operations shows when cloning and destruction pass through it. The
 * second fixture puts a registry behind a test locator and changes which interfaces are served, to
 * tell the cache path from the provider path.
 */
#include "oxa/any_struct.h"

#include <gtest/gtest.h>

#include "oxa/testing/counting_allocator.h"
#include "oxa/testing/map_service_locator.h"
#include "oxa/testing/recording_tracer.h"
#include "oxa/struct_registry.h"
#include "oxa/tests/test_records.h"

namespace {

using oxa::any_struct_t;
using oxa::testing::CountingAllocator;
using oxa::testing::MapServiceLocator;
using oxa::testing::RecordingTracer;
using oxa_test::OtherRec;
using oxa_test::Rec;

// A descriptor whose operations count what they do, to see destruction go through it.
struct CountingOps {
    // Static because the descriptor holds plain function pointers, which carry no state of their
    // own; AnyStructTest::SetUp sets both counters back to 0.
    static int destroyed;
    static int cloned;
    static void* Clone(const void* source, oxa::IAllocator* allocator) {
        ++cloned;
        return oxa::detail::StructureOperationsOf<OtherRec>::Clone(source, allocator);
    }
    static void Destroy(void* object) {
        ++destroyed;
        oxa::detail::StructureOperationsOf<OtherRec>::Destroy(object);
    }
};
int CountingOps::destroyed = 0;
int CountingOps::cloned = 0;

// Clone and Destroy count the call and then do the real OtherRec work, so holders that use this
// descriptor still own proper records.
const oxa::detail::structure_operations kCountingOps{nullptr, &CountingOps::Clone, &CountingOps::Destroy};
const oxa::detail::structure_descriptor kCountingDescriptor{OtherRec::serid, &kCountingOps, "counted", sizeof(OtherRec),
                                                            nullptr};

// Holders and records are locals of the test bodies, so they are gone when TearDown runs. By then
// each block must be freed and the allocator's count back at the value taken in SetUp; a higher
// count means that a holder kept its reference.
class AnyStructTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_allocator = CountingAllocator::Create();
        m_baseRefs = m_allocator->RefCount();
        CountingOps::destroyed = CountingOps::cloned = 0;
    }
    void TearDown() override {
        // A test that stops early could leave the allocator failing, so that is switched off
        // before the checks.
        m_allocator->StopFailing();
        EXPECT_EQ(m_allocator->LiveBlocks(), 0u);
        EXPECT_EQ(m_allocator->BadFrees(), 0u);
        EXPECT_EQ(m_allocator->RefCount(), m_baseRefs);
    }

    oxa::objptr_t<CountingAllocator> m_allocator;
    uint32_t m_baseRefs = 0;
};

TEST_F(AnyStructTest, DestructionGoesThroughTheDescriptorAndTheAllocator) {
    const OtherRec value;
    {
        any_struct_t holder(&value, &kCountingDescriptor, m_allocator.get());
        EXPECT_EQ(CountingOps::cloned, 1);
        EXPECT_TRUE(m_allocator->Owns(holder.get()));
        EXPECT_EQ(holder.serid(), OtherRec::serid);
        // The holder keeps exactly one reference to its allocator for as long as it lives.
        EXPECT_EQ(m_allocator->RefCount(), m_baseRefs + 1);
    }
    EXPECT_EQ(CountingOps::destroyed, 1);
    // One free is enough here, as the clone of an OtherRec is a single block.
    EXPECT_EQ(m_allocator->Frees(), 1u);
}

TEST_F(AnyStructTest, ResetKeepsDescriptorAndAllocator) {
    const OtherRec value;
    any_struct_t holder(&value, &kCountingDescriptor, m_allocator.get());
    holder.reset();
    EXPECT_EQ(CountingOps::destroyed, 1);
    EXPECT_EQ(holder.get(), nullptr);
    EXPECT_EQ(holder.descriptor(), &kCountingDescriptor);
    EXPECT_EQ(holder.allocator(), m_allocator.get());
    // With no object left, a second reset must not call Destroy again, so the counter stays at 1.
    holder.reset();
    EXPECT_EQ(CountingOps::destroyed, 1);
}

TEST_F(AnyStructTest, CopiesAreClonesInTheSourcesAllocator) {
    // The name's text comes from the allocator too, so cloning a Rec takes more than one block and
    // a shallow copy would show up as a bad free.
    const Rec rec(u"a record name that lives on the heap", m_allocator.get(), 12);
    any_struct_t source(&rec, oxa_test::RecDescriptor(), m_allocator.get());
    any_struct_t copy(source);
    EXPECT_NE(copy.get(), source.get());
    EXPECT_EQ(copy.allocator(), m_allocator.get());
    EXPECT_EQ(oxa::utils::AnyptrCast<Rec>(copy).name.std_string(), u"a record name that lives on the heap");

    // A copy of an empty holder has nothing at all.
    any_struct_t empty;
    any_struct_t emptyCopy(empty);
    EXPECT_EQ(emptyCopy.get(), nullptr);
    EXPECT_EQ(emptyCopy.descriptor(), nullptr);
    EXPECT_EQ(emptyCopy.allocator(), nullptr);

    // Assigning an empty holder empties the destination.
    copy = empty;
    EXPECT_EQ(copy.get(), nullptr);

    // Assignment into another allocator: the holder moves to it.
    auto other = CountingAllocator::Create();
    // The clone must come from the allocator passed in, not from the source's, and the holder then
    // reports that one as its own.
    copy.assign(source, other.get());
    EXPECT_TRUE(other->Owns(copy.get()));
    EXPECT_EQ(copy.allocator(), other.get());
    copy = source;  // back to the source's allocator, the other one is let go
    EXPECT_EQ(copy.allocator(), m_allocator.get());
    // Zero live blocks show that the earlier clone went back to the allocator that made it,
    // although the holder had already changed to another.
    EXPECT_EQ(other->LiveBlocks(), 0u);

    const any_struct_t& self = copy;
    // Self-assignment must not destroy the record before it is read; the number 12 has to survive.
    copy = self;
    EXPECT_EQ(oxa::utils::AnyptrCast<Rec>(copy).number, 12);
}

// Assignment has to build the whole clone before it touches the destination. If the old record
// went first, a failure halfway would leave the holder empty or broken.
TEST_F(AnyStructTest, FailedCloneChangesNothing) {
    const Rec rec(u"a record name that lives on the heap", m_allocator.get(), 12);
    any_struct_t source(&rec, oxa_test::RecDescriptor(), m_allocator.get());
    const Rec other(u"another record name on the heap too", m_allocator.get(), 34);
    any_struct_t destination(&other, oxa_test::RecDescriptor(), m_allocator.get());
    // Counted after both holders and both records are built, so a later difference can only come
    // from the assignment under test.
    const size_t live = m_allocator->LiveBlocks();
    for (size_t successes = 0; successes < 3; ++successes) {
        // Rounds 0, 1 and 2 fail the first, second and third allocation of the clone in turn. Each
        // must throw, so cloning this Rec takes at least three allocations, and the blocks
        // obtained before the failure must be freed again.
        m_allocator->FailAfter(successes, 1);
        EXPECT_THROW(destination = source, std::bad_alloc);
        m_allocator->StopFailing();
        EXPECT_EQ(m_allocator->LiveBlocks(), live);
        EXPECT_EQ(oxa::utils::AnyptrCast<Rec>(destination).number, 34);
    }
    // A null allocator cannot make a clone, which is reported as bad_alloc like a failed
    // allocation, and the old record stays.
    EXPECT_THROW(destination.assign(&rec, oxa_test::RecDescriptor(), nullptr), std::bad_alloc);
    EXPECT_EQ(oxa::utils::AnyptrCast<Rec>(destination).number, 34);
}

TEST_F(AnyStructTest, MoveTakesEverything) {
    const OtherRec value;
    any_struct_t source(&value, &kCountingDescriptor, m_allocator.get());
    void* object = source.get();
    any_struct_t moved(std::move(source));
    EXPECT_EQ(moved.get(), object);
    EXPECT_EQ(source.get(), nullptr);
    EXPECT_EQ(source.descriptor(), nullptr);
    EXPECT_EQ(source.allocator(), nullptr);
    any_struct_t target;
    target = std::move(moved);
    EXPECT_EQ(target.get(), object);
    // The same object passed through three holders, and moved-from ones have nothing to destroy.
    // Its only destruction comes when target leaves scope, after this check.
    EXPECT_EQ(CountingOps::destroyed, 0);
}

TEST_F(AnyStructTest, CastChecksTheSerializableId) {
    const OtherRec value;
    any_struct_t holder(&value, oxa_test::OtherRecDescriptor(), m_allocator.get());
    EXPECT_EQ(oxa::utils::AnyptrCast<OtherRec>(holder).value, 5u);

    // Takes a holder whose record is not a Rec and expects the cast to throw; ADD_FAILURE is
    // reached only if it returns. Code, file, line number and text are compared literally, so
    // changing any of them in the library breaks this test.
    auto expectMismatch = [](any_struct_t& h) {
        try {
            oxa::utils::AnyptrCast<Rec>(h);
            ADD_FAILURE();
        } catch (const oxa::InvalidArgumentException& e) {
            EXPECT_EQ(e.GetCode(), oxa::errInvalidArgument);
            EXPECT_STREQ(e.GetFile(), "include/oxa/util/rtl_impl/anyptr_helpers");
            EXPECT_EQ(e.GetLine(), 75);
            EXPECT_EQ(e.GetMessage().std_string(), u"Containted serializable doesn`t match the requested one");
        }
    };
    expectMismatch(holder);
    any_struct_t empty;
    // An empty holder counts as a mismatch as well, with the same error, rather than giving a
    // reference to nothing.
    expectMismatch(empty);
}

// MakeAnyptr wraps an existing record without an allocator, and the null allocator is what sets
// such a holder apart from an owning one.
TEST_F(AnyStructTest, AnyptrRefersToTheRecordWithoutOwningIt) {
    Rec rec(u"a record name that lives on the heap", m_allocator.get(), 8);
    {
        any_struct_t pointer = oxa::utils::MakeAnyptr(rec);
        EXPECT_EQ(pointer.get(), &rec);
        EXPECT_EQ(pointer.serid(), Rec::serid);
        EXPECT_EQ(pointer.allocator(), nullptr);
        EXPECT_EQ(&oxa::utils::AnyptrCast<Rec>(pointer), &rec);
        // Copying means cloning, and there is no allocator to clone with, so the copy throws
        // instead of sharing the pointer.
        EXPECT_THROW(any_struct_t copy(pointer), std::bad_alloc);
        pointer.reset();
        // Unlike on an owning holder, reset leaves the pointer in place here, and the record must
        // still be intact after the scope ends.
        EXPECT_EQ(pointer.get(), &rec);
    }
    EXPECT_EQ(rec.number, 8);
    EXPECT_EQ(rec.name.std_string(), u"a record name that lives on the heap");
}

class DescriptorLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_allocator = CountingAllocator::Create();
        m_tracer = RecordingTracer::Create();
        m_locator = MapServiceLocator::Create();
        m_locator->Register<oxa::IAllocator>(m_allocator.get());
        m_locator->Register<oxa::ITracer>(m_tracer.get());
        ASSERT_EQ(oxa::CreateStructureDescriptorRegistry(m_locator.get(), m_registry.TypedRef()), 0);
    }
    void TearDown() override {
        // Tests may register the registry in the locator, which then holds references to it.
        // Clearing first lets the reset below drop the last one, so the registry's memory is back
        // before live blocks are counted. The fixture's own reference keeps the allocator alive
        // for that check.
        m_locator->Clear();
        m_registry.reset();
        EXPECT_EQ(m_allocator->LiveBlocks(), 0u);
    }

    oxa::objptr_t<CountingAllocator> m_allocator;
    oxa::objptr_t<RecordingTracer> m_tracer;
    oxa::objptr_t<MapServiceLocator> m_locator;
    oxa::objptr_t<oxa::Object<oxa::StructureDescriptorRegistry, oxa::LocatorObjectFactory>> m_registry;
};

TEST_F(DescriptorLookupTest, RegistryServesDescriptorsByIdAndName) {
    EXPECT_EQ(m_registry->Register(oxa_test::RecDescriptor()), 0);
    EXPECT_EQ(m_registry->Register(oxa_test::RecDescriptor()), 0);  // the same one again is fine
    // The same id with a different descriptor is refused with errFound. Neither this nor the
    // repeated registration adds an entry, so Count stays 1.
    const oxa::detail::structure_descriptor clash{Rec::serid, nullptr, "clash", 1, nullptr};
    EXPECT_EQ(m_registry->Register(&clash), oxa::errFound);
    EXPECT_EQ(m_registry->Register(nullptr), oxa::errInvalidArgument);
    EXPECT_EQ(m_registry->Count(), 1u);

    const oxa::detail::structure_descriptor* found = nullptr;
    EXPECT_EQ(m_registry->GetDescriptor(Rec::serid, &found), 0);
    EXPECT_EQ(found, oxa_test::RecDescriptor());
    EXPECT_EQ(m_registry->GetDescriptor(OtherRec::serid, &found), oxa::errNotFound);
    oxa::types::serid_t id = 0;
    EXPECT_EQ(m_registry->FindSerializableId("oxa_test::Rec", &id), 0);
    EXPECT_EQ(id, Rec::serid);
    EXPECT_EQ(m_registry->FindSerializableId("nothing", &id), oxa::errMetaInfoNotFound);

    // The field table ends with the -1 flags entry.
    ASSERT_EQ(m_registry->GetDescriptor(Rec::serid, &found), 0);
    const oxa::detail::field_descriptor* field = found->fields;
    std::vector<std::string> names;
    // The end is marked by the flags value and not by a null name, so a loop over fields has to
    // test flags before it uses the entry.
    for (; field->flags != oxa::detail::fieldFlagsEnd; ++field)
        names.push_back(field->name);
    EXPECT_EQ(names, (std::vector<std::string>{"name", "note", "number"}));

    // Handed out by a locator under both of its interfaces.
    void* out = nullptr;
    ASSERT_EQ(m_registry->QueryInterface(oxa::IMetaInfoProvider::IID, &out), 0);
    // A void pointer carries no type, so it must be cast to the very interface that was asked for.
    // QueryInterface added a reference, which the Release below gives back.
    auto* provider = static_cast<oxa::IMetaInfoProvider*>(out);
    EXPECT_EQ(provider->GetStructureDescriptor(Rec::serid, &found), 0);
    provider->Release();
}

TEST_F(DescriptorLookupTest, GetStructureDescriptorAsksCacheThenProvider) {
    m_registry->Register(oxa_test::RecDescriptor());
    // Only the meta-info provider is served.
    m_locator->Register<oxa::IMetaInfoProvider>(m_registry.get());
    EXPECT_EQ(oxa::utils::GetStructureDescriptor(m_locator.get(), Rec::serid), oxa_test::RecDescriptor());
    try {
        // The provider is there but does not know the id, which gives errMetaInfoNotFound; a
        // missing provider gives another code and line further down.
        oxa::utils::GetStructureDescriptor(m_locator.get(), OtherRec::serid);
        FAIL();
    } catch (const oxa::InvalidResultException& e) {
        EXPECT_EQ(e.GetCode(), oxa::errMetaInfoNotFound);
        EXPECT_EQ(e.GetLine(), 43);
        EXPECT_EQ(e.GetMessage().std_string(), u"This structure is not registered at meta info provider");
    }

    // The cache answers first.
    m_locator->Register<oxa::IStructureDescriptorCache>(m_registry.get());
    // With the provider gone, the next lookup can only be answered by the cache.
    m_locator->Unregister(oxa::IMetaInfoProvider::IID);
    EXPECT_EQ(oxa::utils::GetStructureDescriptor(m_locator.get(), Rec::serid), oxa_test::RecDescriptor());
    // Not in the cache and no provider.
    try {
        oxa::utils::GetStructureDescriptor(m_locator.get(), OtherRec::serid);
        FAIL();
    } catch (const oxa::InvalidResultException& e) {
        EXPECT_EQ(e.GetCode(), oxa::errInterfaceNotSupported);
        EXPECT_EQ(e.GetLine(), 41);
        EXPECT_EQ(e.GetMessage().std_string(), u"No meta info provider");
    }

    // A typed structure made as the settings tools make one.
    const Rec defaults;
    any_struct_t holder(&defaults, oxa::utils::GetStructureDescriptor(m_locator.get(), Rec::serid), m_allocator.get());
    // Writes through the reference into the holder's own clone; the const defaults it was made
    // from stay as they were.
    oxa::utils::AnyptrCast<Rec>(holder).number = 3;
    EXPECT_EQ(oxa::utils::AnyptrCast<Rec>(holder).number, 3);
}

}  // namespace
