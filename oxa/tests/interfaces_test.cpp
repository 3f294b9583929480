/*
 * Checks reference counting and interface lookup against doubles that count or record what is done
 * to them. The pointer tests read RefCount around the life of smart pointers, so a lost or doubled
 * reference shows as a wrong number. The locator tests share a fixture and go through
 * GetInterfaceFrom, which fills a pointer with a counted reference or returns a failure code. The
 * last two tests check the counters and filters of the doubles themselves, because the other
 * results rest on them.
 */
#include "oxa/interfaces.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "oxa/testing/counting_allocator.h"
#include "oxa/testing/map_service_locator.h"
#include "oxa/testing/recording_tracer.h"
#include "oxa/trace.h"

namespace {

using oxa::testing::CountingAllocator;
using oxa::testing::MapServiceLocator;
using oxa::testing::RecordingTracer;

TEST(InterfaceIds, FrameworkIds) {
  EXPECT_EQ(oxa::iid_of<oxa::IServiceLocator>, 0x84B5BC07u);
  EXPECT_EQ(oxa::iid_of<oxa::IAllocator>, 0x9CCA5603u);
  EXPECT_EQ(oxa::iid_of<oxa::ITracer>, 0x6EF3329Bu);
  EXPECT_EQ(oxa::iid_of<oxa::IObject>, 0u);
}

TEST(ObjPtr, EmptyPointerReleasesNothing) {
  CountingAllocator a;
  { oxa::objptr_t<oxa::IAllocator> p; }
  { oxa::objptr_t<oxa::IAllocator> p(nullptr); }
  EXPECT_EQ(a.RefCount(), 0u);
}

TEST(ObjPtr, CountsReferences) {
  // A double on the stack starts with no references, so the counts below come from the pointers
  // alone.
  CountingAllocator a;
  {
    oxa::objptr_t<oxa::IAllocator> p(&a);
    EXPECT_EQ(a.RefCount(), 1u);
    oxa::objptr_t<oxa::IAllocator> copy(p);
    EXPECT_EQ(a.RefCount(), 2u);
    oxa::objptr_t<oxa::IAllocator> moved(std::move(copy));
    // The move hands over the reference held by copy instead of adding one, so the count stays at
    // 2.
    EXPECT_EQ(a.RefCount(), 2u);
    EXPECT_FALSE(copy);
    EXPECT_EQ(moved.get(), &a);
  }
  EXPECT_EQ(a.RefCount(), 0u);
}

TEST(ObjPtr, ReassigningReleasesTheOldReferenceFirst) {
  CountingAllocator a;
  CountingAllocator b;
  oxa::objptr_t<oxa::IAllocator> p(&a);
  oxa::objptr_t<oxa::IAllocator> q(&b);
  p = q;
  EXPECT_EQ(a.RefCount(), 0u);
  EXPECT_EQ(b.RefCount(), 2u);
  p.reset();
  EXPECT_EQ(b.RefCount(), 1u);
  // p is already empty, so this must not release b a second time; the 1 that remains is q's.
  p = nullptr;
  EXPECT_EQ(b.RefCount(), 1u);
}

TEST(ObjPtr, SwapChangesNoCount) {
  CountingAllocator a;
  CountingAllocator b;
  oxa::objptr_t<oxa::IAllocator> p(&a);
  oxa::objptr_t<oxa::IAllocator> q(&b);
  swap(p, q);
  EXPECT_EQ(p.get(), &b);
  EXPECT_EQ(q.get(), &a);
  EXPECT_EQ(a.RefCount(), 1u);
  EXPECT_EQ(b.RefCount(), 1u);
}

TEST(ObjPtr, RefReleasesWhatItHeldAndAdopts) {
  CountingAllocator a;
  oxa::objptr_t<oxa::IAllocator> p(&a);
  // Ref gives out the address of the raw pointer for use as an out parameter. It drops the held
  // reference first, because the query overwrites the pointer and the old reference would be lost.
  void** out = p.Ref();
  EXPECT_EQ(a.RefCount(), 0u);
  EXPECT_EQ(*out, nullptr);
  ASSERT_EQ(a.QueryInterface(oxa::iidAllocator, out), 0);
  EXPECT_EQ(p.get(), &a);
  EXPECT_EQ(a.RefCount(), 1u);  // adopted, not added
}

TEST(ObjPtr, CreatedObjectDiesWithItsLastReference) {
  // Create's object already carries one reference and the pointer takes that one over, so the
  // count reads 1 and not 2.
  oxa::objptr_t<CountingAllocator> created = CountingAllocator::Create();
  EXPECT_EQ(created->RefCount(), 1u);
  oxa::objptr_t<oxa::IAllocator> asInterface(created.get());
  EXPECT_EQ(created->RefCount(), 2u);
  created.reset();
  EXPECT_EQ(asInterface->Release(), 0u);  // ASan reports it if this leaks or frees twice
  // The object is gone by now. The pointer has to forget it, or its destructor would call Release
  // on freed memory.
  asInterface.Detach();
}

TEST(IntrusivePtr, NullTracerGivesItsConstantCount) {
  oxa::ITracer* null = oxa::detail::GetNullTracer();
  // The null tracer keeps no real count: adding and releasing both answer 10. A null pointer, in
  // contrast, answers 0.
  EXPECT_EQ(oxa::intrusive_ptr_add_ref<oxa::ITracer>(null), 10u);
  EXPECT_EQ(oxa::intrusive_ptr_release<oxa::ITracer>(null), 10u);
  EXPECT_EQ(oxa::intrusive_ptr_release<oxa::ITracer>(nullptr), 0u);
  oxa::objptr_t<oxa::ITracer> held(null);  // counted pointers accept it too
  RecordingTracer t;
  EXPECT_EQ(oxa::intrusive_ptr_add_ref<oxa::ITracer>(&t), 1u);
  EXPECT_EQ(oxa::intrusive_ptr_release<oxa::ITracer>(&t), 0u);
}

TEST(QueryInterface, DoublesAnswerTheirIdAndZero) {
  CountingAllocator a;
  // Starting from a non-null value proves that the failed query clears the pointer.
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(a.QueryInterface(oxa::iidTracer, &out), oxa::errInterfaceNotSupported);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(a.QueryInterface(0, &out), 0);
  EXPECT_EQ(out, static_cast<oxa::IAllocator*>(&a));
  EXPECT_EQ(a.RefCount(), 1u);
  // Gives back the reference that the query for id 0 added; a raw out pointer does not do so by
  // itself.
  a.Release();
  oxa::objptr_t<oxa::IObject> asObject(&a);
  oxa::objptr_t<oxa::IAllocator> back;
  EXPECT_EQ(asObject.QueryInterface(back), 0);
  EXPECT_EQ(back.get(), &a);
}

// locator is declared last and therefore destroyed first, while the doubles registered with it
// still exist.
class LocatorTest : public ::testing::Test {
 protected:
  CountingAllocator allocator;
  RecordingTracer tracer;
  MapServiceLocator locator;
};

TEST_F(LocatorTest, UnknownIdFailsAndLeavesOutNull) {
  void* out = reinterpret_cast<void*>(1);
  EXPECT_LT(locator.GetInterface(0x12345678u, 0, &out), 0);
  EXPECT_EQ(out, nullptr);
}

TEST_F(LocatorTest, GivesRegisteredInterfacesWithAReference) {
  locator.Register<oxa::IAllocator>(&allocator);
  locator.Register<oxa::ITracer>(&tracer);
  // The locator holds a reference of its own. The count goes to 2 while the pointer a is alive,
  // back to 1 after the block, and to 0 with Unregister.
  EXPECT_EQ(allocator.RefCount(), 1u);
  {
    oxa::objptr_t<oxa::IAllocator> a;
    oxa::objptr_t<oxa::ITracer> t;
    ASSERT_EQ(oxa::GetInterfaceFrom(&locator, a), 0);
    ASSERT_EQ(oxa::GetInterfaceFrom(&locator, t), 0);
    EXPECT_EQ(a.get(), &allocator);
    EXPECT_EQ(t.get(), &tracer);
    EXPECT_EQ(allocator.RefCount(), 2u);
    EXPECT_EQ(tracer.RefCount(), 2u);
  }
  EXPECT_EQ(allocator.RefCount(), 1u);
  EXPECT_EQ(locator.GetInterfaceCalls(oxa::iidAllocator), 1u);
  locator.Unregister(oxa::iidAllocator);
  EXPECT_EQ(allocator.RefCount(), 0u);
  oxa::objptr_t<oxa::IAllocator> again;
  EXPECT_EQ(oxa::GetInterfaceFrom(&locator, again), oxa::errInterfaceNotSupported);
  EXPECT_FALSE(again);
}

TEST_F(LocatorTest, InjectedFailureAndSelfLookup) {
  locator.Register<oxa::ITracer>(&tracer);
  // The injected code wins over the registration, so GetInterfaceFrom fails although the tracer is
  // there.
  locator.FailInterface(oxa::iidTracer, oxa::errAccessDenied);
  oxa::objptr_t<oxa::ITracer> t;
  EXPECT_EQ(oxa::GetInterfaceFrom(&locator, t), oxa::errAccessDenied);
  EXPECT_FALSE(t);
  oxa::objptr_t<oxa::IServiceLocator> self;
  EXPECT_EQ(oxa::GetInterfaceFrom(&locator, self), 0);
  EXPECT_EQ(self.get(), &locator);
  oxa::objptr_t<oxa::ITracer> none;
  EXPECT_EQ(oxa::GetInterfaceFrom(static_cast<oxa::IServiceLocator*>(nullptr), none), oxa::errInvalidArgument);
}

TEST_F(LocatorTest, ReferenceCountingIsSafeAcrossThreads) {
  locator.Register<oxa::IAllocator>(&allocator);
  std::vector<std::thread> threads;
  // 4 threads x 2000 rounds give the 8000 allocations expected below. A lookup that failed would
  // leave that total short, and a lost counter update would show in one of the three checks.
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([this] {
      for (int n = 0; n < 2000; ++n) {
        oxa::objptr_t<oxa::IAllocator> a;
        if (OXA_SUCCEEDED(oxa::GetInterfaceFrom(&locator, a))) a->Free(a->Allocate(8));
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(allocator.RefCount(), 1u);
  EXPECT_EQ(allocator.Allocations(), 8000u);
  EXPECT_EQ(allocator.LiveBlocks(), 0u);
}

TEST(CountingAllocatorDouble, CountsAndInjectsFailures) {
  CountingAllocator a;
  void* p = a.Allocate(10);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(a.Owns(p));
  EXPECT_EQ(a.LiveBytes(), 10u);
  // One more allocation succeeds, the next two fail, and then it works again: q is given, two
  // calls get null, r is given.
  a.FailAfter(1, 2);
  void* q = a.Allocate(4);
  EXPECT_NE(q, nullptr);
  EXPECT_EQ(a.Allocate(4), nullptr);
  EXPECT_EQ(a.Allocate(4), nullptr);
  void* r = a.Allocate(4);
  EXPECT_NE(r, nullptr);
  EXPECT_EQ(a.FailedAllocations(), 2u);
  int foreign = 0;
  a.Free(&foreign);
  EXPECT_EQ(a.BadFrees(), 1u);
  a.Free(p);
  a.Free(q);
  a.Free(r);
  a.Free(nullptr);
  // Counts p, q and r; neither the foreign pointer nor null is a free.
  EXPECT_EQ(a.Frees(), 3u);
  EXPECT_EQ(a.LiveBlocks(), 0u);
}

TEST(RecordingTracerDouble, FiltersByLevelAndRecordsLines) {
  // The limit itself is still recorded: 800 is dropped, 700 is kept, and 1000 is kept once the
  // limit has been raised.
  RecordingTracer t(700);
  OXA_TRACE(&t, 800, "not wanted");
  OXA_TRACE(&t, 700, "wanted " << 7);
  t.SetMaxLevel(1000);
  OXA_TRACE(&t, 1000, "verbose");
  ASSERT_EQ(t.Lines().size(), 2u);
  EXPECT_EQ(t.Lines()[0].level, 700u);
  EXPECT_EQ(t.Lines()[0].text, "wanted 7");
  EXPECT_EQ(t.Texts()[1], "verbose");
  EXPECT_EQ(t.OpenBuffers(), 0u);
}

}  // namespace
