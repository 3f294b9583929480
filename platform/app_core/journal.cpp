/*
 * Appends one JSON line per reported call to a journal file and looks up failures to inject by
 * call name. Both switches are environment variables read at each call, so setting or clearing one
 * takes effect at the next call. Journal builds the whole line first and then opens, writes and
 * closes the file under one process-wide lock.
 */
#include "platform/app_core/journal.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sstream>

#include <json/writer.h>

#include "oxa/text.h"

namespace app_core::standin {
namespace {

std::mutex& JournalMutex() {
  static std::mutex mutex;
  return mutex;
}

std::atomic<std::uint64_t> g_sequence{0};

// Loops because write may accept part of the line. An interrupted write is retried; another
// failure drops the rest of the line.
void WriteAll(int fd, const std::string& line) {
  const char* p = line.data();
  std::size_t left = line.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

bool ParseCode(const std::string& text, result_t& code) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  // Base 0 lets the prefix choose the radix, so "0x80000046" and "2147483718" give the same code.
  long long value = std::strtoll(text.c_str(), &end, 0);
  if (errno != 0 || end == text.c_str() || *end != '\0') return false;
  // Accepts both spellings of a 32-bit code: "-1" and "0xffffffff" both end as the bits
  // 0xffffffff.
  if (value < INT32_MIN || value > static_cast<long long>(UINT32_MAX)) return false;
  code = static_cast<result_t>(static_cast<std::uint32_t>(value));
  return true;
}

}  // namespace

void Journal(const char* call, const Json::Value& args) noexcept {
  try {
    const char* path = std::getenv(kJournalVariable);
    if (!path || !*path) return;
    Json::Value line(Json::objectValue);
    // Numbered before the lock is taken, so with several threads seq, not the position in the
    // file, gives the numbering order.
    line["seq"] = Json::UInt64(++g_sequence);
    line["pid"] = static_cast<Json::Int>(::getpid());
    line["tid"] = static_cast<Json::Int64>(::syscall(SYS_gettid));
    line["call"] = call;
    line["args"] = args;
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    std::string text = Json::writeString(builder, line);
    text += '\n';

    std::lock_guard<std::mutex> lock(JournalMutex());
    // O_APPEND puts each write at the current end of the file, even when several processes share
    // it.
    int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    WriteAll(fd, text);
    ::close(fd);
  } catch (...) {
    // The journal is a test aid: a failure to write it never changes what the host does.
  }
}

bool InjectedFailure(const std::string& call, result_t& code) {
  const char* setting = std::getenv(kFailVariable);
  if (!setting || !*setting) return false;
  std::stringstream items(setting);
  std::string item;
  while (std::getline(items, item, ',')) {
    std::size_t eq = item.find('=');
    if (eq == std::string::npos || item.compare(0, eq, call) != 0 || eq != call.size()) continue;
    // An entry whose code does not parse is passed over, and a later entry for the same call can
    // still match.
    if (ParseCode(item.substr(eq + 1), code)) return true;
  }
  return false;
}

std::string Hex(std::uint32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%08x", value);
  return buffer;
}

Json::Value Text(const oxa::types::string16_t& text) { return Json::Value(oxa::text::Utf16ToUtf8(text)); }

Json::Value Text(const oxa::types::string8_t& text) { return Json::Value(std::string(text.data(), text.size())); }

}  // namespace app_core::standin
