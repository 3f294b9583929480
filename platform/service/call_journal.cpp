#include "platform/service/call_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include <json/reader.h>

namespace mivo::standin {

namespace {

// What the text of a number, true, false or null takes, about.
constexpr std::size_t kScalarBytes = 8;
// Lines go to the file in writes of about this size.
constexpr std::size_t kWriteChunk = 256 * 1024;

std::size_t Take(std::size_t& budget, std::size_t bytes) {
    const std::size_t taken = std::min(budget, bytes);
    budget -= taken;
    return taken;
}

// The length of the longest start of text of at most `most` bytes that ends between UTF-8
// characters (a character takes four bytes at most: bytes that are no UTF-8 are cut anywhere).
std::size_t WholeCharacters(const char* text, std::size_t size, std::size_t most) {
    if (size <= most) return size;
    std::size_t at = most;
    while (at > 0 && most - at < 3 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    return at;
}

}  // namespace

Json::Value ShortenedForm(std::size_t length, Json::Value first) {
    Json::Value out(Json::objectValue);
    out["length"] = static_cast<Json::UInt64>(length);
    out["first"] = std::move(first);
    return out;
}

namespace {

// Shortens the value in place so that its text takes about budget bytes at the most (less what the
// value takes is left in budget): a text longer than kKeptText, or than what is left, keeps its
// first bytes (whole UTF-8 characters), a list its first items while the budget lasts, each in the
// shortened form. Objects keep all their members (only the service makes them).
void Shorten(Json::Value& value, std::size_t& budget) {
    switch (value.type()) {
        case Json::stringValue: {
            const char* begin = nullptr;
            const char* end = nullptr;
            value.getString(&begin, &end);
            const auto size = static_cast<std::size_t>(end - begin);
            const std::size_t kept = WholeCharacters(begin, size, std::min(kKeptText, budget));
            Take(budget, kept + 2);
            // What the line spells out: a control character takes six bytes, a quote or a backslash
            // two, and a character beyond ASCII its \u escapes, at most three bytes a byte.
            for (const char* c = begin; c != begin + kept; ++c) {
                const auto byte = static_cast<unsigned char>(*c);
                if (byte < 0x20)
                    Take(budget, 5);
                else if (byte >= 0x80)
                    Take(budget, 2);
                else if (*c == '"' || *c == '\\')
                    Take(budget, 1);
            }
            if (kept < size) value = ShortenedForm(size, Json::Value(begin, begin + kept));
            return;
        }
        case Json::arrayValue: {
            Take(budget, 2);
            const Json::ArrayIndex size = value.size();
            Json::ArrayIndex kept = 0;
            for (; kept < size && budget > 0; ++kept) {
                Take(budget, 1);
                Shorten(value[kept], budget);
            }
            if (kept < size) {
                value.resize(kept);
                value = ShortenedForm(size, std::move(value));
            }
            return;
        }
        case Json::objectValue:
            Take(budget, 2);
            for (auto it = value.begin(); it != value.end(); ++it) {
                Take(budget, it.name().size() + 4);
                Shorten(*it, budget);
            }
            return;
        default:
            Take(budget, kScalarBytes);
            return;
    }
}

}  // namespace

CallJournal::CallJournal(std::string file, JournalLimits limits) : m_file(std::move(file)), m_limits(limits) {
    m_writer["indentation"] = "";
    if (!m_file.empty()) m_thread = std::thread([this] { WriterLoop(); });
}

CallJournal::~CallJournal() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_queueChanged.notify_all();
    m_writtenChanged.notify_all();
    if (m_thread.joinable()) m_thread.join();
    if (m_fd >= 0) ::close(m_fd);
}

void CallJournal::Append(Json::Value entry) {
    std::size_t budget = kEntryBudget;
    Shorten(entry, budget);
    // The text without its number, so that only the number is made under the lock; "seq" comes
    // first in the line.
    const std::string text = Json::writeString(m_writer, entry);
    std::unique_lock<std::mutex> lock(m_mutex);
    std::string line = "{\"seq\":" + std::to_string(++m_sequence) + (text.size() > 2 ? "," : "") + text.substr(1);
    m_keptBytes += line.size();
    if (!m_file.empty()) {
        m_queuedBytes += line.size();
        m_queue.push_back(line);
        m_queueChanged.notify_one();
    }
    m_kept.push_back(std::move(line));
    while (m_kept.size() > m_limits.entries || m_keptBytes > m_limits.bytes) {
        m_keptBytes -= m_kept.front().size();
        m_kept.pop_front();
    }
    // A disk that cannot keep up holds the calls back rather than the queue growing without bound.
    m_writtenChanged.wait(lock, [&] { return m_queuedBytes <= m_limits.queuedBytes || m_stopping; });
}

Json::Value CallJournal::Entries() {
    std::vector<std::string> lines;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_file.empty()) {
            const std::uint64_t target = m_sequence;
            std::uint64_t seen = m_written;
            while (m_written < target && !m_stopping) {
                const bool moved = m_writtenChanged.wait_for(lock, std::chrono::seconds(10), [&] {
                    return m_written >= target || m_written != seen || m_stopping;
                });
                if (!moved) break;
                seen = m_written;
            }
        }
        lines.assign(m_kept.begin(), m_kept.end());
    }
    Json::Value entries(Json::arrayValue);
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    for (const std::string& line : lines) {
        Json::Value entry;
        std::string errors;
        if (reader->parse(line.data(), line.data() + line.size(), &entry, &errors)) entries.append(std::move(entry));
    }
    return entries;
}

void CallJournal::Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_kept.clear();
    m_keptBytes = 0;
}

Json::Value CallJournal::Describe() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    Json::Value out(Json::objectValue);
    out["entries"] = static_cast<Json::UInt64>(m_kept.size());
    out["bytes"] = static_cast<Json::UInt64>(m_keptBytes);
    out["maxEntries"] = static_cast<Json::UInt64>(m_limits.entries);
    out["maxBytes"] = static_cast<Json::UInt64>(m_limits.bytes);
    return out;
}

void CallJournal::WriterLoop() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_queueChanged.wait(lock, [&] { return !m_queue.empty() || m_stopping; });
        if (m_queue.empty()) return;
        std::deque<std::string> batch;
        batch.swap(m_queue);
        const std::uint64_t last = m_sequence;
        lock.unlock();
        std::size_t bytes = 0;
        std::string chunk;
        for (const std::string& line : batch) {
            bytes += line.size();
            chunk += line;
            chunk += '\n';
            if (chunk.size() >= kWriteChunk) {
                WriteChunk(chunk);
                chunk.clear();
            }
        }
        if (!chunk.empty()) WriteChunk(chunk);
        lock.lock();
        m_queuedBytes -= bytes;
        m_written = last;
        m_writtenChanged.notify_all();
    }
}

void CallJournal::Open() {
    // Every caller's user id, process and calls are in it: for the service's user only.
    m_fd = ::open(m_file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (m_fd < 0) return;
    struct stat st;
    m_rotates = ::fstat(m_fd, &st) == 0 && S_ISREG(st.st_mode);
    // A file that an earlier run left readable by others (before journals were private) becomes
    // private too, as the lines appended to it would otherwise be.
    if (m_rotates && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0) ::fchmod(m_fd, 0600);
    m_fileSize = m_rotates ? static_cast<std::uint64_t>(st.st_size) : 0;
}

void CallJournal::WriteChunk(const std::string& lines) {
    if (m_fd < 0) Open();
    // A rotation comes between whole lines: a file grows to fileBytes at the most (or one chunk).
    if (m_fd >= 0 && m_rotates && m_fileSize > 0 && m_fileSize + lines.size() > m_limits.fileBytes) {
        ::close(m_fd);
        m_fd = -1;
        std::rename(m_file.c_str(), (m_file + ".1").c_str());
        Open();
    }
    if (m_fd < 0) return;
    std::size_t at = 0;
    while (at < lines.size()) {
        const ssize_t n = ::write(m_fd, lines.data() + at, lines.size() - at);
        if (n < 0 && errno == EINTR) continue;
        // A journal that cannot be written loses these lines, never the service.
        if (n <= 0) break;
        at += static_cast<std::size_t>(n);
    }
    m_fileSize += at;
}

}  // namespace mivo::standin
