/*
 * Feeds a stream from a file descriptor: the constructor opens it, underflow() refills one fixed
 * buffer once its characters are used up, and an error kept in m_error stops further reads.
 */
#include "vul_common/file_input_buffer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "vul_common/long_path.h"

namespace vul::tools {

FileInputBuffer::FileInputBuffer(const char* path) {
    m_fd = OpenFile(path, O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) m_error = errno;
}

FileInputBuffer::~FileInputBuffer() {
    if (m_fd >= 0) CloseRetryingOnInterrupt(m_fd);
}

FileInputBuffer::int_type FileInputBuffer::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (m_fd < 0 || m_error != 0) return traits_type::eof();
    ssize_t count;
    do {
        count = ::read(m_fd, m_buffer, kBufferSize);
    } while (count < 0 && errno == EINTR);
    if (count < 0) {
        m_error = errno;
        return traits_type::eof();
    }
    // End of file leaves m_error at 0, so a later call reads again.
    if (count == 0) return traits_type::eof();
    setg(m_buffer, m_buffer, m_buffer + count);
    return traits_type::to_int_type(*gptr());
}

}  // namespace vul::tools
