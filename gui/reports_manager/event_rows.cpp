/*
 * Keeps events in a deque of lists, each stored with the running position of its first event.
 * Lists added at the back start where the last one ends, and those added at the front count down
 * from the first start, possibly below zero, so other lists keep their positions. Lookup adds the
 * front start to a row and finds the list that covers the sum.
 */
#include "gui/reports_manager/event_rows.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace vul::gui {

namespace {

EventRows::List NewList() {
  EventRows::List list;
  list.reserve(EventRows::kListCapacity);
  return list;
}

}  // namespace

int EventRows::Count() const noexcept {
  if (m_lists.empty()) return 0;
  const Entry& back = m_lists.back();
  // With a front start of -3 and a back list of 40 events starting at 100, this gives 100 + 40 + 3
  // = 143 rows.
  return static_cast<int>(back.start + static_cast<long long>(back.events.size()) - m_lists.front().start);
}

const vul::Event& EventRows::At(int row) const {
  if (row < 0 || row >= Count()) throw std::out_of_range("Invalid eventID - it is out of range");
  const long long position = m_lists.front().start + row;
  const Entry& front = m_lists.front();
  const long long frontEnd = front.start + static_cast<long long>(front.events.size());
  if (position < frontEnd) return front.events[static_cast<std::size_t>(position - front.start)];
  // Loaded lists hold 100 events each: the list that the usual layout puts the row in is tried
  // first, and only an unusual layout needs the search.
  const std::size_t guess = 1 + static_cast<std::size_t>(position - frontEnd) / kListCapacity;
  // If the front list ends at 0, position 250 gives guess 1 + 250 / 100 = 3. A shorter list in
  // between shifts the later ones, hence the range check.
  if (guess < m_lists.size()) {
    const Entry& entry = m_lists[guess];
    if (entry.start <= position && position < entry.start + static_cast<long long>(entry.events.size()))
      return entry.events[static_cast<std::size_t>(position - entry.start)];
  }
  // The last list that starts at or before the position holds it: lists are never empty.
  const auto after = std::upper_bound(m_lists.begin(), m_lists.end(), position,
                                      [](long long p, const Entry& entry) { return p < entry.start; });
  // The position is not below the front start, so upper_bound cannot return begin() here.
  const Entry& entry = *(after - 1);
  return entry.events[static_cast<std::size_t>(position - entry.start)];
}

void EventRows::AppendList(List&& list) {
  if (list.empty()) return;
  const long long start =
      m_lists.empty() ? 0 : m_lists.back().start + static_cast<long long>(m_lists.back().events.size());
  m_lists.push_back(Entry{start, std::move(list)});
}

void EventRows::AppendToBack(const vul::Event& event) {
  if (m_lists.empty() || m_lists.back().events.size() >= kListCapacity) {
    List list = NewList();
    list.push_back(event);
    AppendList(std::move(list));
    return;
  }
  m_lists.back().events.push_back(event);
}

void EventRows::PrependList(List&& list) {
  if (list.empty()) return;
  const long long start = (m_lists.empty() ? 0 : m_lists.front().start) - static_cast<long long>(list.size());
  m_lists.push_front(Entry{start, std::move(list)});
}

bool EventRows::PrependEvent(const vul::Event& event) {
  if (m_lists.empty() || m_lists.front().events.size() >= kListCapacity) {
    List list = NewList();
    list.push_back(event);
    PrependList(std::move(list));
    return true;
  }
  Entry& front = m_lists.front();
  front.events.insert(front.events.begin(), event);
  // A list of 5 events starting at 0 becomes 6 starting at -1: its end stays 5, where the next
  // list starts.
  --front.start;
  return false;
}

}  // namespace vul::gui
