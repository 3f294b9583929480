// The journal of decoded calls: the last calls kept in memory for the control channel, and every
// call as one JSON line in a file when the service is given one.
//
// Any local user can make calls, so what it keeps is bounded: at most `entries` entries and `bytes`
// bytes of their text (the oldest go first), each entry about kEntryBudget bytes at the most (a
// long text or list in it is kept shortened, with its length: see ShortenedForm). The file is
// readable by the service's user only; at `fileBytes` it is rotated (it becomes FILE.1, replacing
// the one before, and a new FILE begins).
//
// It has a lock of its own, held only to number and keep an entry, so that a call never waits for
// the world's lock to journal; the file is written by the journal's own thread, so that no call
// waits for the disk either (only when `queuedBytes` of lines are waiting for it).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include <json/value.h>
#include <json/writer.h>

namespace mivo::standin {

// About how many bytes of text one journal entry may take.
constexpr std::size_t kEntryBudget = 64 * 1024;
// How many bytes of one text an entry keeps.
constexpr std::size_t kKeptText = 4096;

// The journal's form of a list or text that is kept shortened: {"length": N, "first": first}.
Json::Value ShortenedForm(std::size_t length, Json::Value first);

// The bounds of the journal (see above).
struct JournalLimits {
    std::size_t entries = 10000;
    std::size_t bytes = 16u << 20;
    std::uint64_t fileBytes = 16u << 20;
    std::size_t queuedBytes = 8u << 20;
};

class CallJournal {
public:
    // No file when file is empty.
    explicit CallJournal(std::string file, JournalLimits limits = JournalLimits());
    // Writes every line still waiting for the file.
    ~CallJournal();
    CallJournal(const CallJournal&) = delete;
    CallJournal& operator=(const CallJournal&) = delete;

    // Shortens the entry, numbers it ("seq", in the order of Append) and keeps it; its line goes to
    // the file after every line before it.
    void Append(Json::Value entry);
    // The entries kept, oldest first; when the journal has a file, once it holds every line appended
    // before the call (or after 10 s without progress of the file).
    Json::Value Entries();
    // Lets go of the entries kept (the numbering goes on).
    void Clear();
    // {"entries": N, "bytes": B, "maxEntries": N, "maxBytes": B}: what is kept now and the bounds.
    Json::Value Describe() const;

private:
    void WriterLoop();
    // Whole lines, rotating the file first when they would take it beyond fileBytes.
    void WriteChunk(const std::string& lines);
    void Open();

    const std::string m_file;
    const JournalLimits m_limits;
    Json::StreamWriterBuilder m_writer;

    mutable std::mutex m_mutex;
    std::condition_variable m_queueChanged;    // the writer waits on it
    std::condition_variable m_writtenChanged;  // Entries and a full queue wait on it
    std::deque<std::string> m_kept;
    std::size_t m_keptBytes = 0;
    std::uint64_t m_sequence = 0;
    std::deque<std::string> m_queue;
    std::size_t m_queuedBytes = 0;  // the lines queued or being written
    std::uint64_t m_written = 0;    // the number of the last line written (or given up)
    bool m_stopping = false;
    std::thread m_thread;

    // The writer thread's own.
    int m_fd = -1;
    bool m_rotates = false;
    std::uint64_t m_fileSize = 0;
};

}  // namespace mivo::standin
