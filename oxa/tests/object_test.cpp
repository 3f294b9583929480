/*
 * Checks how counted objects are created, queried and destroyed. CreateInstance asks the locator
 * for an allocator, builds the object in a block from it, runs FinalConstruct and hands out the
 * first reference; the last Release runs FinalRelease and the destructor and gives the block back.
 * Thing notes these stages in a Journal that outlives it, and the fixture compares reference,
 * block and module counts with a baseline, so a stage that is skipped, repeated or leaks shows as
 * a wrong number. The later tests do the same for objects that need no locator.
 */
#include "oxa/object.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "oxa/testing/counting_allocator.h"
#include "oxa/testing/map_service_locator.h"
#include "oxa/testing/recording_tracer.h"

namespace {

using oxa::testing::CountingAllocator;
using oxa::testing::MapServiceLocator;
using oxa::testing::RecordingTracer;

// The protected destructor stops a holder from deleting an object through this interface; Release
// is the way to let go of it.
class ITestThing : public oxa::IObject {
public:
    OXA_DECLARE_IID(0x0A11CE01);
    virtual int Value() = 0;

protected:
    ~ITestThing() = default;
};

// A second interface gives an object two separate IObject parts, so a query has to return the
// address of the right one.
class ISecondThing : public oxa::IObject {
public:
    OXA_DECLARE_IID(0x0A11CE02);
    virtual int Other() = 0;

protected:
    ~ISecondThing() = default;
};

// What a test object went through, kept outside it so that it can be read after the object is gone.
struct Journal {
    // The counters are atomic because the last Release, and with it the destructor, can run on
    // whichever thread comes last.
    std::atomic<int> constructed{0};
    std::atomic<int> finalConstructs{0};
    std::atomic<int> finalReleases{0};
    std::atomic<int> destroyed{0};
    // Starts at the largest value, which no real number of frees reaches, so a destructor that
    // never ran is not mistaken for one that saw 0 frees.
    std::atomic<std::size_t> freesSeenInDestructor{~std::size_t(0)};
    // This and the two flags below are set by a test before it creates the object, and choose
    // where the creation fails.
    result_t finalConstructResult = 0;
    bool throwInConstructor = false;
    bool throwInFinalConstruct = false;
};

// Reports its life to the Journal and fails on request. It defines no AddRef, Release or
// QueryInterface itself; the object that CreateInstance builds from it has them.
class Thing : public ITestThing, public ISecondThing, public oxa::ServiceObjectRoot, public oxa::NonCopyable {
public:
    // The interfaces that a query can find by id. An interface that is implemented but not listed
    // here would not be declared to the query.
    typedef oxa::InterfaceList<ITestThing, ISecondThing> Interfaces;

    Thing(oxa::IServiceLocator* locator, Journal* journal, CountingAllocator* allocator)
        : oxa::ServiceObjectRoot(locator), m_journal(journal), m_allocator(allocator), m_text(std::string(100, 't')) {
        // Thrown when the bases and members are already built, so those are unwound. ~Thing does
        // not run for an unfinished object, and neither constructed nor destroyed is raised.
        if (journal->throwInConstructor)
            throw oxa::CheckResultFailedException(__FILE__, __LINE__, oxa::errAccessDenied);
        ++journal->constructed;
    }
    ~Thing() {
        // Read while the object still occupies its block. A 0 here and a 1 after Release show that
        // destruction comes before the block is freed.
        m_journal->freesSeenInDestructor = m_allocator->Frees();
        ++m_journal->destroyed;
    }

    // Second stage of creation, on a finished object. A failure here, returned or thrown,
    // therefore leads through FinalRelease and the destructor, which a throwing constructor does
    // not.
    result_t FinalConstruct() {
        ++m_journal->finalConstructs;
        if (m_journal->throwInFinalConstruct)
            throw oxa::CheckResultFailedException(__FILE__, __LINE__, oxa::errNotInitialized);
        return m_journal->finalConstructResult;
    }
    result_t FinalRelease() {
        ++m_journal->finalReleases;
        return 0;
    }

    int Value() override { return 42; }
    int Other() override { return 7; }

private:
    // Neither pointer is owned or counted here. The journal and the allocator must outlive the
    // object, since the destructor still uses both.
    Journal* m_journal;
    CountingAllocator* m_allocator;
    std::string m_text;
};

// Answers no interface id at all, 0 included.
class Refuser : public ITestThing, public oxa::ServiceObjectRoot, public oxa::NonCopyable {
public:
    typedef oxa::InterfaceList<ITestThing> Interfaces;
    // Makes a query fail even for the listed interface. CreateInstance still hands out an
    // ITestThing, so it does not depend on a query for that pointer.
    static constexpr bool refusesAllInterfaces = true;
    explicit Refuser(oxa::IServiceLocator* locator) : oxa::ServiceObjectRoot(locator) {}
    result_t FinalConstruct() { return 0; }
    result_t FinalRelease() { return 0; }
    int Value() override { return 1; }
};

// Supplies a locator that knows an allocator and a tracer, and remembers the counts that each test
// has to return to.
class ObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_allocator = CountingAllocator::Create();
        m_tracer = RecordingTracer::Create();
        m_locator = MapServiceLocator::Create();
        m_locator->Register<oxa::IAllocator>(m_allocator.get());
        m_locator->Register<oxa::ITracer>(m_tracer.get());
        // The baseline is taken after the registrations, so the references held by the locator and
        // by the fixture's own pointers are already part of it.
        m_moduleCount = oxa::GetModuleObjectCount();
        m_allocatorRefs = m_allocator->RefCount();
        m_tracerRefs = m_tracer->RefCount();
        m_locatorRefs = m_locator->RefCount();
    }

    // Call it only when the test has let go of its objects and service pointers, since each one
    // still held keeps a count above the baseline.
    void ExpectEverythingReleased() {
        EXPECT_EQ(oxa::GetModuleObjectCount(), m_moduleCount);
        EXPECT_EQ(m_allocator->LiveBlocks(), 0u);
        EXPECT_EQ(m_allocator->BadFrees(), 0u);
        EXPECT_EQ(m_allocator->RefCount(), m_allocatorRefs);
        EXPECT_EQ(m_tracer->RefCount(), m_tracerRefs);
        EXPECT_EQ(m_locator->RefCount(), m_locatorRefs);
    }

    // Thing's constructor receives the locator first and then the arguments that follow out. On
    // success the caller owns the one reference in out and has to release it.
    result_t Create(ITestThing** out) {
        return oxa::CreateInstance<Thing>(m_locator.get(), out, &m_journal, m_allocator.get());
    }

    oxa::objptr_t<CountingAllocator> m_allocator;
    oxa::objptr_t<RecordingTracer> m_tracer;
    oxa::objptr_t<MapServiceLocator> m_locator;
    Journal m_journal;
    int32_t m_moduleCount = 0;
    uint32_t m_allocatorRefs = 0, m_tracerRefs = 0, m_locatorRefs = 0;
};

TEST_F(ObjectTest, CreationAndFinalReleaseThroughTheObjectsAllocator) {
    ITestThing* thing = nullptr;
    ASSERT_EQ(Create(&thing), 0);
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(thing->Value(), 42);
    EXPECT_EQ(oxa::GetModuleObjectCount(), m_moduleCount + 1);
    EXPECT_EQ(m_journal.finalConstructs.load(), 1);
    // One block, for the object itself: the characters of m_text are a std::string's and do not
    // come from this allocator.
    EXPECT_EQ(m_allocator->LiveBlocks(), 1u);
    // Asks for at least sizeof(Thing), since the object that is created may be larger than Thing.
    EXPECT_EQ(m_allocator->BlockSize(static_cast<Thing*>(thing)) >= sizeof(Thing), true);
    // The object holds one reference on each of allocator, tracer and locator.
    EXPECT_EQ(m_allocator->RefCount(), m_allocatorRefs + 1);
    EXPECT_EQ(m_tracer->RefCount(), m_tracerRefs + 1);
    EXPECT_EQ(m_locator->RefCount(), m_locatorRefs + 1);

    // Both calls answer with the new count. Creation left it at 1, so it goes to 2, back to 1
    // without touching the object, and to 0 with its end.
    EXPECT_EQ(thing->AddRef(), 2u);
    EXPECT_EQ(thing->Release(), 1u);
    EXPECT_EQ(m_journal.finalReleases.load(), 0);
    EXPECT_EQ(m_journal.destroyed.load(), 0);
    EXPECT_EQ(thing->Release(), 0u);
    EXPECT_EQ(m_journal.finalReleases.load(), 1);
    EXPECT_EQ(m_journal.destroyed.load(), 1);
    // The members were destroyed before the memory went back.
    EXPECT_EQ(m_journal.freesSeenInDestructor.load(), 0u);
    EXPECT_EQ(m_allocator->Frees(), 1u);
    ExpectEverythingReleased();
}

TEST_F(ObjectTest, QueryInterface) {
    oxa::objptr_t<ITestThing> thing;
    ASSERT_EQ(oxa::CreateInstance<Thing>(m_locator.get(), thing, &m_journal, m_allocator.get()), 0);

    void* out = nullptr;
    ASSERT_EQ(thing->QueryInterface(0, &out), 0);
    // Thing contains IObject twice, once through each interface, so the test states which of the
    // two id 0 gives: the one inside ITestThing.
    EXPECT_EQ(out, static_cast<oxa::IObject*>(thing.get()));
    EXPECT_EQ(thing->Release(), 1u);  // the one QueryInterface added

    ASSERT_EQ(thing->QueryInterface(ISecondThing::IID, &out), 0);
    // out holds the address of the ISecondThing part, so the void pointer must be cast to exactly
    // that type; any other cast would call through the wrong table.
    auto* second = static_cast<ISecondThing*>(out);
    EXPECT_EQ(second->Other(), 7);
    // The count is shared by both interfaces: releasing through second leaves the 1 that thing
    // holds.
    EXPECT_EQ(second->Release(), 1u);

    ASSERT_EQ(thing->QueryInterface(ITestThing::IID, &out), 0);
    EXPECT_EQ(out, thing.get());
    static_cast<ITestThing*>(out)->Release();

    // Any non-null value would do; it shows that the failed query writes null.
    out = &out;
    EXPECT_EQ(thing->QueryInterface(0x12345678, &out), oxa::errInterfaceNotSupported);
    EXPECT_EQ(out, nullptr);
    thing.reset();
    ExpectEverythingReleased();
}

TEST_F(ObjectTest, ObjectThatRefusesEveryId) {
    oxa::objptr_t<ITestThing> refuser;
    ASSERT_EQ(oxa::CreateInstance<Refuser>(m_locator.get(), refuser), 0);
    void* out = &out;
    EXPECT_EQ(refuser->QueryInterface(0, &out), oxa::errInterfaceNotSupported);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(refuser->QueryInterface(ITestThing::IID, &out), oxa::errInterfaceNotSupported);
    refuser.reset();
    ExpectEverythingReleased();
}

TEST_F(ObjectTest, ThrowingConstructorLeavesNothingBehind) {
    m_journal.throwInConstructor = true;
    ITestThing* thing = nullptr;
    EXPECT_EQ(Create(&thing), oxa::errAccessDenied);
    EXPECT_EQ(thing, nullptr);
    // The block was taken before the constructor ran and has to go back although no object came to
    // exist: one allocation, one free.
    EXPECT_EQ(m_allocator->Allocations(), 1u);
    EXPECT_EQ(m_allocator->Frees(), 1u);
    EXPECT_EQ(m_journal.finalConstructs.load(), 0);
    ExpectEverythingReleased();
    // The exception ends inside CreateInstance and only its code reaches the caller, so the trace
    // text is where its type can still be seen.
    const std::string text = m_tracer->SingleText();
    EXPECT_EQ(text.find("Exception during object construction: "), 0u) << text;
    EXPECT_NE(text.find("CheckResultFailedException"), std::string::npos) << text;
}

TEST_F(ObjectTest, MissingServicesFailTheCreation) {
    // Without a tracer the root's constructor throws GetInterfaceException; its code is the result.
    m_locator->Unregister(oxa::ITracer::IID);
    // Unregister dropped the locator's reference on the tracer, so the baseline from SetUp would
    // be one too high from here on.
    m_tracerRefs = m_tracer->RefCount();
    ITestThing* thing = nullptr;
    EXPECT_EQ(Create(&thing), oxa::errInterfaceNotSupported);
    EXPECT_EQ(thing, nullptr);
    EXPECT_EQ(m_allocator->Frees(), 1u);
    ExpectEverythingReleased();

    // Without an allocator nothing is even attempted; the locator's answer is the result.
    m_locator->FailInterface(oxa::IAllocator::IID, oxa::errAccessDenied);
    EXPECT_EQ(Create(&thing), oxa::errAccessDenied);
    // Still the 1 from the first attempt, since the second one never reached the allocator.
    EXPECT_EQ(m_allocator->Allocations(), 1u);
    ExpectEverythingReleased();

    EXPECT_EQ(oxa::CreateInstance<Thing>(nullptr, &thing, &m_journal, m_allocator.get()), oxa::errInvalidArgument);
}

TEST_F(ObjectTest, AllocatorWithoutMemoryGivesOutOfMemory) {
    // With 0 the very next allocation fails, so the constructor must not run at all.
    m_allocator->FailAfter(0);
    ITestThing* thing = nullptr;
    EXPECT_EQ(Create(&thing), oxa::errOutOfMemory);
    EXPECT_EQ(thing, nullptr);
    EXPECT_EQ(m_journal.constructed.load(), 0);
    ExpectEverythingReleased();
}

TEST_F(ObjectTest, FailingFinalConstructDestroysTheObjectAtOnce) {
    m_journal.finalConstructResult = oxa::errNotReady;
    ITestThing* thing = nullptr;
    EXPECT_EQ(Create(&thing), oxa::errNotReady);
    EXPECT_EQ(thing, nullptr);
    // The constructor had finished, so the object is ended in full before Create returns. The
    // caller gets null and has nothing to release.
    EXPECT_EQ(m_journal.finalReleases.load(), 1);
    EXPECT_EQ(m_journal.destroyed.load(), 1);
    ExpectEverythingReleased();
}

TEST_F(ObjectTest, ThrowingFinalConstructIsClassifiedAndDestroysTheObject) {
    m_journal.throwInFinalConstruct = true;
    ITestThing* thing = nullptr;
    // A thrown code comes out as the result just as a returned one does, and the object ends in
    // the same way.
    EXPECT_EQ(Create(&thing), oxa::errNotInitialized);
    EXPECT_EQ(thing, nullptr);
    EXPECT_EQ(m_journal.finalReleases.load(), 1);
    EXPECT_EQ(m_journal.destroyed.load(), 1);
    ExpectEverythingReleased();
}

// Many threads hold references and drop them at once: the count never goes wrong and exactly one
// Release, on whichever thread, destroys the object, exactly once. Run under ThreadSanitizer too.
TEST_F(ObjectTest, ConcurrentAddRefAndReleaseDestroyExactlyOnce) {
    constexpr int kThreads = 8;
    constexpr int kPairs = 5000;
    for (int round = 0; round < 20; ++round) {
        ITestThing* thing = nullptr;
        ASSERT_EQ(Create(&thing), 0);
        // Counts from 1 because creation gave the first reference: 7 more make one for each of the
        // 8 threads.
        for (int i = 1; i < kThreads; ++i)
            thing->AddRef();  // one reference per thread
        std::atomic<int> zeros{0};
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&] {
                // Holds the threads back until all of them have been started, so that their loops
                // overlap.
                while (!go.load())
                    std::this_thread::yield();
                for (int i = 0; i < kPairs; ++i) {
                    // The thread's own reference keeps the count above 0 throughout the loop, so
                    // no Release in here can be the last one.
                    thing->AddRef();
                    void* out = nullptr;
                    // Passes 0, 64, up to 4992 also take and drop a reference through the second
                    // interface, 79 times in each thread.
                    if (i % 64 == 0 && thing->QueryInterface(ISecondThing::IID, &out) == 0)
                        static_cast<ISecondThing*>(out)->Release();
                    thing->Release();
                }
                // Gives up the thread's own reference. After this the thread must not touch thing,
                // because another thread may destroy it at any moment.
                if (thing->Release() == 0)
                    ++zeros;
            });
        }
        go = true;
        for (auto& t : threads)
            t.join();
        EXPECT_EQ(zeros.load(), 1);
        // One journal serves all rounds, so its totals grow by one each time: 1 after round 0 and
        // 20 after the last.
        EXPECT_EQ(m_journal.finalReleases.load(), round + 1);
        EXPECT_EQ(m_journal.destroyed.load(), round + 1);
    }
    ExpectEverythingReleased();
}

TEST_F(ObjectTest, GetInterfaceThrowsWithTheInterfaceId) {
    oxa::objptr_t<oxa::IAllocator> allocator;
    // Unlike GetInterfaceFrom, this reports a failure by an exception, which carries the id asked
    // for and the locator's code.
    oxa::GetInterface(m_locator.get(), allocator);
    EXPECT_EQ(allocator.get(), m_allocator.get());
    allocator.reset();

    oxa::objptr_t<ITestThing> missing;
    try {
        oxa::GetInterface(m_locator.get(), missing);
        FAIL();
    } catch (const oxa::GetInterfaceException& e) {
        EXPECT_EQ(e.GetIid(), ITestThing::IID);
        EXPECT_EQ(e.GetCode(), oxa::errInterfaceNotSupported);
        // The exception names a fixed place, not this call, and both parts of it are pinned here.
        EXPECT_STREQ(e.GetFile(), "include/oxa/rtl/objclient");
        EXPECT_EQ(e.GetLine(), 55);
    }
    EXPECT_EQ(missing.get(), nullptr);
}

// An object made with the global new, like the application object.
class Simple : public oxa::SimpleObjectBase<oxa::NoServiceStrategy, ITestThing, ISecondThing> {
public:
    explicit Simple(std::atomic<int>& destroyed) : m_destroyed(destroyed) {}
    // Overrides a virtual destructor, so a delete through the base class reaches it.
    ~Simple() override { ++m_destroyed; }
    int Value() override { return 3; }
    int Other() override { return 4; }

private:
    std::atomic<int>& m_destroyed;
};

TEST(SimpleObjectBase, CountsAndQueriesAndDeletesItself) {
    const int32_t before = oxa::GetModuleObjectCount();
    std::atomic<int> destroyed{0};
    // The count starts at 1 without an AddRef. The two queries that succeed bring it to 3, and the
    // three releases then give 2, 1 and 0.
    auto* simple = new Simple(destroyed);
    EXPECT_EQ(oxa::GetModuleObjectCount(), before + 1);

    void* out = &destroyed;
    // This kind of object does not clear the pointer on failure, so a caller has to test the
    // result and not the pointer.
    EXPECT_EQ(simple->QueryInterface(0x12345678, &out), oxa::errInterfaceNotSupported);
    EXPECT_EQ(out, &destroyed);  // left as it was

    ASSERT_EQ(simple->QueryInterface(0, &out), 0);
    // Simple has two IObject parts and a direct cast would be ambiguous, so the path leads through
    // ITestThing.
    EXPECT_EQ(out, static_cast<oxa::IObject*>(static_cast<ITestThing*>(simple)));
    ASSERT_EQ(simple->QueryInterface(ISecondThing::IID, &out), 0);
    EXPECT_EQ(static_cast<ISecondThing*>(out)->Other(), 4);
    EXPECT_EQ(simple->Release(), 2u);
    EXPECT_EQ(simple->Release(), 1u);
    EXPECT_EQ(destroyed.load(), 0);
    EXPECT_EQ(simple->Release(), 0u);
    EXPECT_EQ(destroyed.load(), 1);
    EXPECT_EQ(oxa::GetModuleObjectCount(), before);
}

// Objects made without a locator: with the global new (oxa::SimpleObjectFactory) or from an
// allocator type (oxa::detail::ObjectImpl). Both count, answer their interfaces and end alike.
class Plain : public oxa::object::Ifaces<ITestThing, ISecondThing> {
public:
    // The failure argument decides the outcome. With sOk the object is built; a failing code is
    // thrown, and then ~Plain does not run and destroyed stays at 0.
    Plain(std::atomic<int>& destroyed, result_t failure) : m_destroyed(destroyed) {
        if (OXA_FAILED(failure))
            throw oxa::CheckResultFailedException(__FILE__, __LINE__, failure);
    }
    int Value() override { return 5; }
    int Other() override { return 6; }

protected:
    ~Plain() { ++m_destroyed; }

private:
    std::atomic<int>& m_destroyed;
};

// An allocator type that counts its live blocks and can run out of memory.
struct CountingHeap {
    // Reports exhaustion by null and not by an exception, so Create has to test the pointer before
    // it builds anything there.
    static void* allocate(std::size_t bytes) noexcept {
        if (exhausted)
            return nullptr;
        ++live;
        return std::malloc(bytes);
    }
    static void deallocate(void* block, std::size_t) noexcept {
        --live;
        std::free(block);
    }
    // Shared by every test that uses this heap, which is why TearDown expects it back at 0 after
    // each one.
    static inline std::atomic<int> live{0};
    // Nothing resets this by itself: a test that sets it must clear it again, or the allocations
    // of later tests fail too.
    static inline bool exhausted = false;
};

// Runs each typed test once for each kind of object. The check in TearDown says something only
// about the kind that uses CountingHeap; the other one never changes that count.
template <class Concrete>
class PlainObjectTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(CountingHeap::live.load(), 0) << "every block went back"; }
};

typedef ::testing::Types<oxa::Object<Plain, oxa::SimpleObjectFactory>, oxa::detail::ObjectImpl<Plain, CountingHeap>>
    PlainObjectKinds;
TYPED_TEST_SUITE(PlainObjectTest, PlainObjectKinds);

TYPED_TEST(PlainObjectTest, CountsQueriesAndEndsOnce) {
    const int32_t before = oxa::GetModuleObjectCount();
    std::atomic<int> destroyed{0};
    TypeParam* object = nullptr;
    // Create takes the pointer to fill first and passes the rest on to Plain's constructor.
    ASSERT_EQ(TypeParam::Create(object, destroyed, oxa::sOk), 0);
    EXPECT_EQ(oxa::GetModuleObjectCount(), before + 1);

    void* out = &destroyed;
    EXPECT_EQ(object->QueryInterface(0x12345678, &out), oxa::errInterfaceNotSupported);
    // Cleared on failure here, whereas a SimpleObjectBase object leaves the pointer as it was.
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(object->QueryInterface(0, &out), 0);
    EXPECT_EQ(out, static_cast<oxa::IObject*>(static_cast<ITestThing*>(object)));
    ASSERT_EQ(object->QueryInterface(ISecondThing::IID, &out), 0);
    EXPECT_EQ(static_cast<ISecondThing*>(out)->Other(), 6);
    EXPECT_EQ(object->Release(), 2u);
    EXPECT_EQ(object->Release(), 1u);
    EXPECT_EQ(destroyed.load(), 0);
    EXPECT_EQ(object->Release(), 0u);
    EXPECT_EQ(destroyed.load(), 1);
    EXPECT_EQ(oxa::GetModuleObjectCount(), before);
}

TYPED_TEST(PlainObjectTest, AThrowingConstructorLeavesNothingBehind) {
    const int32_t before = oxa::GetModuleObjectCount();
    std::atomic<int> destroyed{0};
    // A non-null start value that is never followed; it shows that Create writes null when it
    // fails.
    TypeParam* object = reinterpret_cast<TypeParam*>(&destroyed);
    EXPECT_EQ(TypeParam::Create(object, destroyed, oxa::errAccessDenied), oxa::errAccessDenied);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(oxa::GetModuleObjectCount(), before);
}

TEST(ObjectImpl, AnAllocatorWithoutMemoryGivesOutOfMemory) {
    const int32_t before = oxa::GetModuleObjectCount();
    std::atomic<int> destroyed{0};
    oxa::detail::ObjectImpl<Plain, CountingHeap>* object = nullptr;
    CountingHeap::exhausted = true;
    // The extra parentheses keep the comma between the template arguments from splitting the
    // arguments of the macro.
    EXPECT_EQ((oxa::detail::ObjectImpl<Plain, CountingHeap>::Create(object, destroyed, oxa::sOk)), oxa::errOutOfMemory);
    CountingHeap::exhausted = false;
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(oxa::GetModuleObjectCount(), before);
}

}  // namespace
