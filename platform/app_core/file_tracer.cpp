#include "platform/app_core/file_tracer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/app_core/journal.h"

namespace app_core::standin {
namespace {

// A line's level is kept in the first bytes of its buffer's bookkeeping: the buffer handed out
// starts after a small header that records the level for TraceMsg.
struct LineHeader {
  std::uint32_t level;
  std::uint32_t padding;
};
constexpr std::size_t kHeader = sizeof(LineHeader);

LineHeader* HeaderOf(char* buffer) { return reinterpret_cast<LineHeader*>(buffer - kHeader); }

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

std::string TimeStamp(const char* format) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[256];
  std::size_t n = std::strftime(text, sizeof text, format, &local);
  return std::string(text, n);
}

}  // namespace

FileTracer::FileTracer(Config config) : m_config(std::move(config)) {}

FileTracer::~FileTracer() {
  if (m_fd >= 0) ::close(m_fd);
}

bool FileTracer::Wants(std::uint32_t level) const noexcept {
  // No folder means no trace files (the user has no usable trace folder), not the current folder.
  return m_config.enabled && m_config.level != 0 && !m_config.folder.empty() && level != 0 &&
         level <= m_config.level;
}

result_t FileTracer::PrepareMsg(std::uint32_t level, char** buffer, std::size_t size) {
  if (!buffer) return oxa::errInvalidArgument;
  if (size > SIZE_MAX - kHeader) return oxa::errOutOfMemory;
  if (!*buffer) {
    if (!Wants(level)) return oxa::errTraceLevelProhibited;
    char* block = static_cast<char*>(std::malloc(kHeader + size));
    if (!block) return oxa::errOutOfMemory;
    reinterpret_cast<LineHeader*>(block)->level = level;
    *buffer = block + kHeader;
    return oxa::sOk;
  }
  // Growth of an open line: the line keeps the level it was opened with.
  char* block = static_cast<char*>(std::realloc(*buffer - kHeader, kHeader + size));
  if (!block) return oxa::errOutOfMemory;
  *buffer = block + kHeader;
  return oxa::sOk;
}

std::string FileTracer::FormatPrefix(std::uint32_t level) const {
  // %I and %p are ours; everything else goes to strftime ("%%" stays for strftime to turn into "%").
  std::string format;
  const std::string& p = m_config.linePrefix;
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (p[i] == '%' && i + 1 < p.size()) {
      if (p[i + 1] == 'I') {
        format += std::to_string(static_cast<long>(::syscall(SYS_gettid)));
        ++i;
        continue;
      }
      if (p[i + 1] == 'p') {
        format += std::to_string(level);
        ++i;
        continue;
      }
      format += p[i];
      format += p[i + 1];
      ++i;
      continue;
    }
    format += p[i];
  }
  return format.empty() ? std::string() : TimeStamp(format.c_str());
}

bool FileTracer::OpenNextFile() {
  if (m_fd >= 0) {
    ::close(m_fd);
    m_fd = -1;
  }
  std::string folder = m_config.folder;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  std::string path = folder + m_config.filePrefix + TimeStamp("%Y%m%d-%H%M%S");
  if (m_fileSequence > 0) path += "-" + std::to_string(m_fileSequence);
  path += ".log";
  ++m_fileSequence;

  m_fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (m_fd < 0 && errno == ENOENT && !folder.empty()) {
    // The trace folder of an ordinary user may not exist yet: make its last component.
    ::mkdir(folder.c_str(), 0700);
    m_fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  }
  if (m_fd < 0) {
    Json::Value args(Json::objectValue);
    args["path"] = path;
    args["error"] = std::strerror(errno);
    Journal("FileTracer.OpenFailed", args);
    return false;
  }
  m_fileSize = 0;
  m_files.push_back(path);
  if (m_config.maxFileCount > 0) {
    while (m_files.size() > static_cast<std::size_t>(m_config.maxFileCount)) {
      ::unlink(m_files.front().c_str());
      m_files.erase(m_files.begin());
    }
  }
  return true;
}

result_t FileTracer::TraceMsg(char* buffer, std::size_t length) {
  if (!buffer) return oxa::errInvalidArgument;
  LineHeader* header = HeaderOf(buffer);
  std::string line = FormatPrefix(header->level);
  line.append(buffer, length);
  line += '\n';
  std::free(header);

  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_openFailed) return oxa::errPlatformUnspecified;
  bool rotate = m_fd < 0 || (m_config.maxFileSize > 0 && m_fileSize > 0 &&
                             m_fileSize + line.size() > m_config.maxFileSize);
  if (rotate && !OpenNextFile()) {
    m_openFailed = true;
    return oxa::errPlatformUnspecified;
  }
  if (!WriteAll(m_fd, line.data(), line.size())) return oxa::errPlatformUnspecified;
  m_fileSize += line.size();
  return oxa::sOk;
}

std::vector<std::string> FileTracer::Files() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_files;
}

}  // namespace app_core::standin
