// The memory stream over a framework string: reads, writes, seeks and size changes at the bounds.
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "oxa/object.h"
#include "vul_common/memory_io.h"

namespace {

// The stream works directly on m_text. Members are destroyed in reverse order, so m_io has to stay
// declared after m_text for the string to outlive the stream.
class MemoryIOTest : public ::testing::Test {
protected:
    MemoryIOTest() {
        oxa::IIO* created = nullptr;
        // EXPECT, because the ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_EQ(oxa::memory_io::CreateMemoryIO(&m_text, &created), 0);
        m_io.Attach(created);
    }
    std::string Text() const { return m_text.std_string(); }

    oxa::types::string8_t m_text;
    oxa::objptr_t<oxa::IIO> m_io;
};

TEST_F(MemoryIOTest, WritingPastTheEndFillsTheGapWithZeros) {
    std::uint64_t position = 0;
    // Origin 0 counts from the beginning, 1 from the current position and 2 from the end.
    ASSERT_EQ(m_io->Seek(0, 5, &position), 0);
    EXPECT_EQ(position, 5u);
    std::uint32_t written = 0;
    ASSERT_EQ(m_io->Write("0123456789", 10, &written), 0);
    EXPECT_EQ(written, 10u);
    // The gap covers offsets 0 to 4 and the digits 5 to 14, so the size is 15. The zeros need the
    // counted constructor, as a literal would end at the first one.
    EXPECT_EQ(Text(), std::string(5, '\0') + "0123456789");
    EXPECT_EQ(m_text.c_str()[15], '\0');
    std::uint64_t size = 0;
    EXPECT_EQ(m_io->GetSize(&size), 0);
    EXPECT_EQ(size, 15u);
    EXPECT_EQ(m_io->GetPosition(&position), 0);
    EXPECT_EQ(position, 15u);
}

TEST_F(MemoryIOTest, ReadsStopAtTheEnd) {
    m_io->Write("abcdef", 6, nullptr);
    m_io->Seek(0, 4, nullptr);
    char buffer[8] = {};
    // Starts at 99 so that the count is seen to be written. From offset 4 of 6 only 2 of the 8
    // bytes asked for remain; a short read, even of nothing, is still a success.
    std::uint32_t read = 99;
    EXPECT_EQ(m_io->Read(buffer, 8, &read), 0);
    EXPECT_EQ(read, 2u);
    EXPECT_EQ(std::string(buffer, 2), "ef");
    EXPECT_EQ(m_io->Read(buffer, 8, &read), 0);
    EXPECT_EQ(read, 0u);
    m_io->Seek(2, 100, nullptr);  // past the end
    EXPECT_EQ(m_io->Read(buffer, 8, &read), 0);
    EXPECT_EQ(read, 0u);
}

TEST_F(MemoryIOTest, SeeksOutOfRangeAreRefused) {
    m_io->Write("abc", 3, nullptr);
    std::uint64_t position = 0;
    // The position is 3 after the write, so -4 would land at -1. A refused seek leaves the
    // position where it was.
    EXPECT_EQ(m_io->Seek(1, -4, &position), oxa::errInvalidArgument);
    EXPECT_EQ(m_io->Seek(2, std::numeric_limits<std::int64_t>::min(), &position), oxa::errInvalidArgument);
    EXPECT_EQ(m_io->GetPosition(&position), 0);
    EXPECT_EQ(position, 3u);
    EXPECT_EQ(m_io->Seek(1, -3, &position), 0);
    EXPECT_EQ(position, 0u);
    EXPECT_EQ(m_io->Seek(0, -1, &position), 0);  // taken as unsigned
    EXPECT_EQ(position, std::numeric_limits<std::uint64_t>::max());
    // One past the largest 64-bit position would wrap around to 0.
    EXPECT_EQ(m_io->Seek(1, 1, &position), oxa::errInvalidArgument);
    EXPECT_EQ(m_io->Seek(7, 10, &position), 0);  // an unknown origin goes to the beginning
    EXPECT_EQ(position, 0u);
    // A position beyond what a write can reach fails instead of wrapping around.
    m_io->Seek(0, -1, nullptr);
    EXPECT_LT(m_io->Write("x", 1, nullptr), 0);
    EXPECT_EQ(Text(), "abc");
}

TEST_F(MemoryIOTest, SetSizeKeepsThePosition) {
    m_io->Write("abcdef", 6, nullptr);
    // Cutting the text to 2 bytes leaves the position at 6, so the next write first fills offsets
    // 2 to 5 with zeros and then puts "Z" at 6.
    EXPECT_EQ(m_io->SetSize(2), 0);
    EXPECT_EQ(Text(), "ab");
    std::uint64_t position = 0;
    m_io->GetPosition(&position);
    EXPECT_EQ(position, 6u);
    m_io->Write("Z", 1, nullptr);
    EXPECT_EQ(Text(), std::string("ab") + std::string(4, '\0') + "Z");
    EXPECT_EQ(m_io->SetSize(10), 0);
    EXPECT_EQ(Text().size(), 10u);
    EXPECT_EQ(Text().back(), '\0');
    // A size that cannot be had is refused with the text kept at 10 bytes.
    EXPECT_EQ(m_io->SetSize(std::numeric_limits<std::uint64_t>::max()), oxa::errOutOfMemory);
    EXPECT_EQ(Text().size(), 10u);
}

TEST_F(MemoryIOTest, AnswersOnlyItsInterfaces) {
    // Starts non-null, to show that a refused query clears the pointer.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(m_io->QueryInterface(0x12345678, &out), oxa::errInterfaceNotSupported);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(m_io->QueryInterface(oxa::iidIO, &out), 0);
    // A successful query hands out a reference of its own, which is given back here; m_io keeps
    // its own.
    static_cast<oxa::IIO*>(out)->Release();
    EXPECT_EQ(m_io->QueryInterface(oxa::iidObject, &out), 0);
    static_cast<oxa::IObject*>(out)->Release();
}

TEST(MemoryIOCount, CountsAsAFrameworkObject) {
    // Compared with a starting value, since other framework objects may be alive already.
    const std::int32_t before = oxa::GetModuleObjectCount();
    oxa::types::string8_t text;
    oxa::IIO* io = nullptr;
    ASSERT_EQ(oxa::memory_io::CreateMemoryIO(&text, &io), 0);
    EXPECT_EQ(oxa::GetModuleObjectCount(), before + 1);
    // Creation hands out a single reference, so one Release ends the stream.
    io->Release();
    EXPECT_EQ(oxa::GetModuleObjectCount(), before);
}

// The layers below the whole stream, each made concrete as the stream is.
template <class Layer>
class Layered : public Layer {
public:
    typedef oxa::InterfaceList<oxa::IIO> Interfaces;
    explicit Layered(oxa::types::string8_t* target) : Layer(target) {}
};

// The string is used in place, so it must outlive the returned pointer; the tests declare it
// first.
template <class Layer>
oxa::objptr_t<oxa::IIO> MakeLayer(oxa::types::string8_t* target) {
    oxa::Object<Layered<Layer>, oxa::SimpleObjectFactory>* created = nullptr;
    // The inner parentheses keep the commas of the template arguments from splitting the macro's
    // arguments.
    EXPECT_EQ((oxa::Object<Layered<Layer>, oxa::SimpleObjectFactory>::Create(created, target)), 0);
    return oxa::objptr_t<oxa::IIO>(created, false);
}

TEST(MemoryIOLayers, AReadOnlyStreamReadsAndSeeksButChangesNothing) {
    oxa::types::string8_t text("abcdef");
    oxa::objptr_t<oxa::IIO> io = MakeLayer<oxa::memory_io::MemoryIOStorageReadOnly>(&text);
    char buffer[4] = {};
    std::uint32_t count = 0;
    EXPECT_EQ(io->Seek(2, -2, nullptr), 0);
    EXPECT_EQ(io->Read(buffer, 4, &count), 0);
    EXPECT_EQ(std::string(buffer, count), "ef");
    // Back to the beginning, where 2 bytes would fit, so that the refusal cannot come from
    // standing at the end.
    io->Seek(0, 0, nullptr);
    count = 9;
    EXPECT_EQ(io->Write("xy", 2, &count), oxa::errNotSupported);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(io->SetSize(2), oxa::errNotSupported);
    EXPECT_EQ(text.std_string(), "abcdef");
}

TEST(MemoryIOLayers, AStreamThatCannotGrowWritesWhatFits) {
    oxa::types::string8_t text("abcdef");
    oxa::objptr_t<oxa::IIO> io = MakeLayer<oxa::memory_io::MemoryIOStorageWritable>(&text);
    std::uint32_t written = 0;
    io->Seek(0, 4, nullptr);
    // From offset 4 of 6 only "WX" fits. The call still succeeds, so a caller has to compare the
    // written count with what it asked for.
    EXPECT_EQ(io->Write("WXYZ", 4, &written), 0);
    EXPECT_EQ(written, 2u);
    EXPECT_EQ(text.std_string(), "abcdWX");
    // At the end nothing fits any more.
    EXPECT_EQ(io->Write("Q", 1, &written), oxa::errNotSupported);
    // The count is set to 0 on failure too and does not keep the 2 from the write before.
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(text.std_string(), "abcdWX");
}

}  // namespace
