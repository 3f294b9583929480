/*
 * Lends heap buffers for trace lines through PrepareMsg and takes them back in TraceMsg, which
 * keeps the text under the level the line was opened with. PrepareMsg opens a line when the buffer
 * pointer is null and grows it otherwise. The map of lent blocks decides which pointers are
 * accepted, and what is still in it at destruction is freed there. One mutex guards this state,
 * and only the line hook is called without it.
 */
#include "oxa/testing/recording_tracer.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace oxa {
namespace testing {

RecordingTracer::~RecordingTracer() {
  for (auto& entry : m_lent) std::free(entry.first);
}

objptr_t<RecordingTracer> RecordingTracer::Create(std::uint32_t maxLevel) {
  RecordingTracer* t = new RecordingTracer(maxLevel);
  t->MakeSelfOwned();
  return objptr_t<RecordingTracer>(t, false);
}

result_t RecordingTracer::PrepareMsg(std::uint32_t level, char** buffer, std::size_t size) {
  if (!buffer) return errInvalidArgument;
  std::lock_guard<std::mutex> lock(m_mutex);
  const bool growth = *buffer != nullptr;
  // Logged before the level test and the pointer check, so refused calls show up in PrepareCalls
  // too.
  m_calls.push_back(PrepareCall{level, size, growth});
  if (!growth) {
    if (level > m_maxLevel) return sFalse;
    if (m_openAnswer != 0) return m_openAnswer;
    // malloc(0) may return null, which would look like running out of memory, so an empty request
    // gets one byte.
    char* block = static_cast<char*>(std::malloc(size ? size : 1));
    if (!block) return errOutOfMemory;
    m_lent[block] = Lent{level, size};
    *buffer = block;
    return sOk;
  }
  auto it = m_lent.find(*buffer);
  if (it == m_lent.end()) return errInvalidArgument;
  const std::size_t index = m_growthCalls++;
  // After three growth calls, RefuseGrowth(1, 2) sets m_refuseFrom to 4, so the calls with index 4
  // and 5 are refused. Subtracting instead of adding the count keeps a huge count from
  // overflowing.
  if (index >= m_refuseFrom && index - m_refuseFrom < m_refuseCount) return errOutOfMemory;
  if (size <= it->second.size) return sOk;
  // Always move the line, so that callers that keep a stale pointer are caught.
  char* block = static_cast<char*>(std::malloc(size));
  if (!block) return errOutOfMemory;
  std::memcpy(block, *buffer, it->second.size);
  // The level stays the one from the opening call, whatever level the growth call passes. It is
  // copied out because the erase below ends the old entry.
  const Lent lent{it->second.level, size};
  std::free(it->first);
  m_lent.erase(it);
  m_lent[block] = lent;
  *buffer = block;
  return sOk;
}

result_t RecordingTracer::TraceMsg(char* buffer, std::size_t length) {
  std::function<void(const std::string&)> hook;
  std::string text;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_traceMsgCalls;
    auto it = m_lent.find(buffer);
    if (it == m_lent.end()) return errInvalidArgument;
    // A length beyond the lent size is cut, so the string never reads past the block.
    if (length > it->second.size) length = it->second.size;
    m_lines.push_back(Line{it->second.level, std::string(buffer, length)});
    std::free(it->first);
    m_lent.erase(it);
    if (!m_hook) return sOk;
    hook = m_hook;
    // Copied while locked, since the hook may trace lines itself and so move the elements of
    // m_lines.
    text = m_lines.back().text;
  }
  hook(text);
  return sOk;
}

void RecordingTracer::SetLineHook(std::function<void(const std::string&)> hook) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_hook = std::move(hook);
}

void RecordingTracer::SetMaxLevel(std::uint32_t maxLevel) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_maxLevel = maxLevel;
}

void RecordingTracer::SetOpenAnswer(result_t answer) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_openAnswer = answer;
}

void RecordingTracer::RefuseGrowth(std::size_t index, std::size_t count) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_refuseFrom = m_growthCalls + index;
  m_refuseCount = count;
}

std::vector<RecordingTracer::Line> RecordingTracer::Lines() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_lines;
}

std::vector<std::string> RecordingTracer::Texts() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<std::string> texts;
  texts.reserve(m_lines.size());
  for (const Line& line : m_lines) texts.push_back(line.text);
  return texts;
}

std::vector<RecordingTracer::PrepareCall> RecordingTracer::PrepareCalls() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_calls;
}

std::size_t RecordingTracer::TraceMsgCalls() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_traceMsgCalls;
}

std::size_t RecordingTracer::OpenBuffers() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_lent.size();
}

std::string RecordingTracer::SingleText() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_lines.size() == 1 ? m_lines.front().text : std::string();
}

// Buffers still lent, the numbering of growth calls, the refusal settings and the hook all survive
// this.
void RecordingTracer::Clear() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_lines.clear();
  m_calls.clear();
  m_traceMsgCalls = 0;
}

}  // namespace testing
}  // namespace oxa
