#include "vul_common/finalizer_list.h"

#include <utility>

namespace vul {

FinalizerList::~FinalizerList() {
  while (!m_steps.empty()) {
    Step step = std::move(m_steps.back());
    m_steps.pop_back();
    try {
      step();
    } catch (...) {
      // Destruction must not throw; the remaining steps still run.
    }
  }
}

void FinalizerList::Add(Step step) { m_steps.push_back(std::move(step)); }

void FinalizerList::Append(FinalizerList& other) {
  if (&other == this) return;
  m_steps.reserve(m_steps.size() + other.m_steps.size());
  for (Step& step : other.m_steps) m_steps.push_back(std::move(step));
  other.m_steps.clear();
}

void FinalizerList::Run() {
  while (!m_steps.empty()) {
    // Taken out before it is called, so that a step that throws is not run a second time when the
    // list is destroyed.
    Step step = std::move(m_steps.back());
    m_steps.pop_back();
    step();
  }
}

}  // namespace vul
