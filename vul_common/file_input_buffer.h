// A read-only stream buffer over a file, for the settings readers: the path may have any length
// (a long one is walked directory by directory), and a failed open or read is kept, so that a
// reader can tell a file it could not read from an empty one.
#pragma once

#include <cstddef>
#include <streambuf>

namespace vul::tools {

class FileInputBuffer : public std::streambuf {
public:
    explicit FileInputBuffer(const char* path);
    ~FileInputBuffer() override;
    FileInputBuffer(const FileInputBuffer&) = delete;
    FileInputBuffer& operator=(const FileInputBuffer&) = delete;

    bool IsOpen() const noexcept { return m_fd >= 0; }
    // 0, or the errno of the failed open or of the read that failed; the stream ends there.
    int Error() const noexcept { return m_error; }

protected:
    int_type underflow() override;

private:
    static constexpr std::size_t kBufferSize = 4096;

    int m_fd = -1;
    int m_error = 0;
    char m_buffer[kBufferSize];
};

}  // namespace vul::tools
