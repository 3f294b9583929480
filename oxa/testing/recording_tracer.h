// An oxa::ITracer for tests: keeps every finished line with its level, wants only the levels up
// to a threshold, logs every PrepareMsg call and can refuse growth of a line on request.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "oxa/interfaces.h"
#include "oxa/testing/test_object.h"

namespace oxa {
namespace testing {

class RecordingTracer : public TestObject<ITracer> {
 public:
  struct Line {
    std::uint32_t level;
    std::string text;
  };
  struct PrepareCall {
    std::uint32_t level;
    std::size_t size;
    bool growth;  // the buffer pointer was not null on entry
  };

  // Wants every level up to maxLevel (1000 = everything the program writes).
  explicit RecordingTracer(std::uint32_t maxLevel = 1000) : m_maxLevel(maxLevel) {}
  ~RecordingTracer() override;

  static objptr_t<RecordingTracer> Create(std::uint32_t maxLevel = 1000);

  result_t PrepareMsg(std::uint32_t level, char** buffer, std::size_t size) override;
  result_t TraceMsg(char* buffer, std::size_t length) override;

  // Lines of a level above maxLevel are not wanted.
  void SetMaxLevel(std::uint32_t maxLevel);
  // What the level test answers for a wanted level (0 by default; any other value refuses it).
  void SetOpenAnswer(result_t answer);
  // The growth call number `index` (0 = the first growth from now on) and the `count` after it
  // are refused; PrepareMsg then answers errOutOfMemory and leaves the buffer as it is.
  void RefuseGrowth(std::size_t index, std::size_t count = 1);

  // Called with the text of every line once it is kept, on the thread that traced it and outside
  // the tracer's lock (so it may trace itself); an empty hook removes it. A test that must act at
  // one point of the code under test acts on the line traced there.
  void SetLineHook(std::function<void(const std::string&)> hook);

  std::vector<Line> Lines() const;
  std::vector<std::string> Texts() const;
  std::vector<PrepareCall> PrepareCalls() const;
  std::size_t TraceMsgCalls() const;
  std::size_t OpenBuffers() const;  // lent and not given back yet
  // The text of the only line, or "" (with a test failure left to the caller) when there is not
  // exactly one.
  std::string SingleText() const;
  void Clear();

 private:
  struct Lent {
    std::uint32_t level;
    std::size_t size;
  };

  mutable std::mutex m_mutex;
  std::uint32_t m_maxLevel;
  result_t m_openAnswer = 0;
  std::size_t m_growthCalls = 0;
  std::size_t m_refuseFrom = static_cast<std::size_t>(-1);
  std::size_t m_refuseCount = 0;
  std::unordered_map<char*, Lent> m_lent;
  std::vector<Line> m_lines;
  std::vector<PrepareCall> m_calls;
  std::size_t m_traceMsgCalls = 0;
  std::function<void(const std::string&)> m_hook;
};

}  // namespace testing
}  // namespace oxa
