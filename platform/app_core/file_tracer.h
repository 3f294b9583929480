// The tracer of the stand-in host: writes the lines it wants to trace files, as the trace settings
// given to RunApplication describe them.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "oxa/interfaces.h"
#include "platform/app_core/ref_counted.h"

namespace app_core::standin {

class FileTracer final : public RefCounted<oxa::ITracer> {
 public:
  struct Config {
    bool enabled = false;
    // Lines of this level and below (less detailed) are written; 0 writes nothing.
    std::uint32_t level = 0;
    std::string folder;      // UTF-8; empty: no trace files
    std::string filePrefix;  // UTF-8, the start of every file name
    // strftime notation for the time, with "%I" for the thread id and "%p" for the line's level.
    std::string linePrefix;
    std::uint64_t maxFileSize = 0;  // bytes; 0: no limit
    std::int32_t maxFileCount = 0;  // files of this process kept; 0 or less: no limit
  };

  explicit FileTracer(Config config);
  ~FileTracer() override;

  // Opening a line (*buffer null): a buffer of size bytes when the level is wanted, otherwise
  // 0x8000007A. Growing a line (*buffer set): the buffer enlarged to size, its bytes kept.
  result_t PrepareMsg(std::uint32_t level, char** buffer, std::size_t size) override;
  // Writes prefix, the line and a line end to the current file and frees the buffer.
  result_t TraceMsg(char* buffer, std::size_t length) override;

  // The files written so far, oldest first (those removed by rotation are gone from the list).
  std::vector<std::string> Files() const;

 private:
  bool Wants(std::uint32_t level) const noexcept;
  std::string FormatPrefix(std::uint32_t level) const;
  bool OpenNextFile();

  const Config m_config;
  mutable std::mutex m_mutex;
  int m_fd = -1;
  std::uint64_t m_fileSize = 0;
  unsigned m_fileSequence = 0;
  bool m_openFailed = false;
  std::vector<std::string> m_files;
};

}  // namespace app_core::standin
