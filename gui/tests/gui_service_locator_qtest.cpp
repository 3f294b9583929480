// The GUI's own service locator: the table lookup by interface id and provider id, its own
// interfaces, the trace of a request, and the references it holds.
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <QtTest>

#include "gui/gui_service_locator.h"
#include "oxa/testing/test_object.h"

namespace {

// Uses the malloc family throughout, so a block may pass freely between the three methods.
class HeapAllocator : public oxa::testing::TestObject<oxa::IAllocator> {
public:
    // malloc(0) may return null, which a caller would take for lack of memory, so one byte is
    // asked for instead.
    void* Allocate(std::size_t size) override { return std::malloc(size ? size : 1); }
    void* Reallocate(void* block, std::size_t size) override { return std::realloc(block, size); }
    void Free(void* block) override { std::free(block); }
};

// Wants every line and keeps it.
class LineTracer : public oxa::testing::TestObject<oxa::ITracer> {
public:
    // Makes or grows the caller's buffer; a null *buffer works because realloc then acts like
    // malloc. The first argument is ignored, so no message is turned down.
    result_t PrepareMsg(std::uint32_t, char** buffer, std::size_t size) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The result goes into its own variable first: when realloc fails the old block stays
        // valid, and *buffer must still point to it.
        char* block = static_cast<char*>(std::realloc(*buffer, size ? size : 1));
        if (!block)
            return oxa::errOutOfMemory;
        *buffer = block;
        return oxa::sOk;
    }
    // Takes over the buffer and frees it, so the caller must not touch it afterwards. The free
    // matches the realloc in PrepareMsg, and the text is copied by length, without relying on a
    // terminator.
    result_t TraceMsg(char* buffer, std::size_t length) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        lines.emplace_back(buffer, length);
        std::free(buffer);
        return oxa::sOk;
    }
    // Filled under the mutex, but read and cleared by the tests without it, which is fine only
    // while no other thread is tracing.
    std::vector<std::string> lines;

private:
    std::mutex m_mutex;
};

// The parent: gives the allocator and the tracer, and counts every other request.
class ParentLocator : public oxa::testing::TestObject<oxa::IServiceLocator> {
public:
    // Keeps plain pointers and takes no references, so the counts of the allocator and the tracer
    // show just what the locator holds. A null tracer makes a parent that refuses the tracer
    // request.
    ParentLocator(oxa::IAllocator* allocator, oxa::ITracer* tracer) : m_allocator(allocator), m_tracer(tracer) {}
    result_t GetInterface(oxa::iid_t iid, std::uint32_t, void** out) override {
        oxa::IObject* object = nullptr;
        if (iid == oxa::iidAllocator)
            object = m_allocator;
        else if (iid == oxa::iidTracer)
            object = m_tracer;
        // A refusal leaves *out as it was. A null tracer lands here too and is counted with the
        // other requests.
        if (!object) {
            ++otherRequests;
            return oxa::errInterfaceNotSupported;
        }
        // The new reference belongs to the caller, who has to release it.
        object->AddRef();
        *out = object;
        return oxa::sOk;
    }
    int otherRequests = 0;

private:
    oxa::IAllocator* m_allocator;
    oxa::ITracer* m_tracer;
};

// Something to hand out. Tests keep it on the heap (it never deletes itself): the compiler cannot
// tell that its Release leaves a stack object alone, and warns about the delete it sees there.
class Thing : public oxa::testing::TestObject<oxa::IObject> {};

}  // namespace

// The allocator, tracer and parent live as long as the whole class, so their reference counts and
// trace lines carry over from test to test. A test that does not release its locator down to zero
// spoils the counts checked later.
class GuiServiceLocatorTest : public QObject {
    Q_OBJECT

private:
    HeapAllocator m_allocator;
    LineTracer m_tracer;
    ParentLocator m_parent{&m_allocator, &m_tracer};

private slots:
    // Even the locator's own id and the tracer's id are refused here: GetInterface looks in the
    // table alone, and QueryInterface is the way to the locator itself.
    void emptyTableRefusesEveryId_data() {
        QTest::addColumn<quint32>("iid");
        QTest::addColumn<quint32>("provider");
        QTest::newRow("object id") << 0u << 0u;
        QTest::newRow("locator id") << oxa::iidServiceLocator << 0u;
        QTest::newRow("tracer id") << oxa::iidTracer << 0u;
        QTest::newRow("other id, a provider") << 0x12345678u << 7u;
    }

    void emptyTableRefusesEveryId() {
        QFETCH(quint32, iid);
        QFETCH(quint32, provider);
        auto* locator = new vul::VulServiceLocator(&m_parent);
        // A marker that is never dereferenced. If it is still there after the refusal, the output
        // was not written; a null start value could not show that.
        void* out = reinterpret_cast<void*>(0x1);
        QCOMPARE(locator->GetInterface(iid, provider, &out), oxa::errInterfaceNotSupported);
        QCOMPARE(out, reinterpret_cast<void*>(0x1));
        QCOMPARE(m_parent.otherRequests, 0);  // the parent is never asked
        QCOMPARE(locator->Release(), 0u);
    }

    void queryInterfaceGivesTheLocatorItself() {
        auto* locator = new vul::VulServiceLocator(&m_parent);
        for (oxa::iid_t iid : {oxa::iidObject, oxa::iidServiceLocator}) {
            void* out = nullptr;
            QCOMPARE(locator->QueryInterface(iid, &out), oxa::sOk);
            QVERIFY(out != nullptr);
            QCOMPARE(static_cast<oxa::IServiceLocator*>(out), static_cast<oxa::IServiceLocator*>(locator));
            // QueryInterface added a reference to the first one, so giving it back leaves 1.
            QCOMPARE(locator->Release(), 1u);
        }
        void* out = reinterpret_cast<void*>(0x1);
        QCOMPARE(locator->QueryInterface(oxa::iidTracer, &out), oxa::errInterfaceNotSupported);
        QCOMPARE(out, reinterpret_cast<void*>(0x1));
        QCOMPARE(locator->Release(), 0u);
    }

    void entriesByIdAndProvider() {
        const auto owned = std::make_unique<Thing>();
        Thing& thing = *owned;
        auto* locator = new vul::VulServiceLocator(&m_parent);
        // The table takes a reference of its own, which brings the count from 0 to 1.
        locator->AddEntry(0xabc0, 5, &thing);
        QCOMPARE(thing.RefCount(), 1u);

        void* out = nullptr;
        // Provider 0 matches whatever provider the entry has, here 5. The lookups below show that
        // 5 matches as well and 6 does not.
        QCOMPARE(locator->GetInterface(0xabc0, 0, &out), oxa::sOk);
        QCOMPARE(out, static_cast<void*>(static_cast<oxa::IObject*>(&thing)));
        QCOMPARE(thing.RefCount(), 2u);
        thing.Release();

        out = nullptr;
        QCOMPARE(locator->GetInterface(0xabc0, 5, &out), oxa::sOk);
        QCOMPARE(out, static_cast<void*>(static_cast<oxa::IObject*>(&thing)));
        thing.Release();

        out = nullptr;
        QCOMPARE(locator->GetInterface(0xabc0, 6, &out), oxa::errInterfaceNotSupported);
        QCOMPARE(out, static_cast<void*>(nullptr));
        QCOMPARE(locator->GetInterface(0xabc1, 0, &out), oxa::errInterfaceNotSupported);
        // Back to the table's own reference: both successful lookups were released, and the
        // refused ones added nothing.
        QCOMPARE(thing.RefCount(), 1u);

        // Destruction gives back the table's reference and what it took from its parent.
        QCOMPARE(locator->Release(), 0u);
        QCOMPARE(thing.RefCount(), 0u);
        QCOMPARE(m_allocator.RefCount(), 0u);
        QCOMPARE(m_tracer.RefCount(), 0u);
        QCOMPARE(m_parent.RefCount(), 0u);
    }

    void requestIsTraced() {
        const auto owned = std::make_unique<Thing>();
        Thing& thing = *owned;
        // The tracer is shared, so lines from earlier tests have to go first.
        m_tracer.lines.clear();
        auto* locator = new vul::VulServiceLocator(&m_parent);
        locator->AddEntry(0x9cca5603, 0, &thing);
        void* out = nullptr;
        QCOMPARE(locator->GetInterface(0x0000ab12, 0, &out), oxa::errInterfaceNotSupported);
        QCOMPARE(locator->GetInterface(0x9cca5603, 0, &out), oxa::sOk);
        thing.Release();
        // Released before the comparison, so the three expected lines also show that creating and
        // destroying the locator trace nothing. Ids appear in hexadecimal without leading zeros
        // (0x0000ab12 as 0xab12), and the last line follows a successful lookup only.
        locator->Release();
        const std::vector<std::string> expected = {"[VulServiceLocator] Interface requested: 0xab12",
                                                   "[VulServiceLocator] Interface requested: 0x9cca5603",
                                                   "Interface is provided by VulServiceLocator"};
        QCOMPARE(m_tracer.lines, expected);
    }

    void parentWithoutTracerIsRefused() {
        ParentLocator bare(&m_allocator, nullptr);
        // When a constructor throws, the destructor of that object does not run. A reference
        // already taken from the allocator must therefore be given back by other means, which the
        // count of 0 below checks.
        QVERIFY_EXCEPTION_THROWN(new vul::VulServiceLocator(&bare), oxa::GetInterfaceException);
        QCOMPARE(m_allocator.RefCount(), 0u);
    }
};

QTEST_GUILESS_MAIN(GuiServiceLocatorTest)
#include "gui_service_locator_qtest.moc"
