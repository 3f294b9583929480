// An ordered list of undo steps: what was set up is undone last first.
#pragma once

#include <functional>
#include <vector>

namespace vul {

class FinalizerList {
 public:
  typedef std::function<void()> Step;

  FinalizerList() = default;
  FinalizerList(const FinalizerList&) = delete;
  FinalizerList& operator=(const FinalizerList&) = delete;
  // Runs the steps still in the list, last first; an exception of a step is ignored.
  ~FinalizerList();

  // Registers a step after the existing ones.
  void Add(Step step);
  // Moves the steps of other after this list's own, keeping their order; other is left empty.
  void Append(FinalizerList& other);
  // While the list is not empty: calls its last step and removes it. A step's exception is not
  // caught here; that step is gone, the steps before it stay in the list.
  void Run();

  bool Empty() const noexcept { return m_steps.empty(); }
  std::size_t Size() const noexcept { return m_steps.size(); }

 private:
  std::vector<Step> m_steps;
};

}  // namespace vul
