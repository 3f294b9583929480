// The rows of the event list: a sequence of event lists, newest first, row 0 being the first event
// of the front list. Loaded batches become lists at the back, live events join the front. Each list
// knows where it starts in a running count that only the front moves back, so a row is found by a
// binary search over the lists whatever their sizes: a front list of more than 100 held-back live
// events, a partly filled back list and any list between them all stay reachable. The list that the
// usual layout (a front list, then lists of 100) names is tried first, so a row is found in
// constant time unless the layout is unusual.
#pragma once

#include <cstddef>
#include <deque>

#include "oxa/vector.h"
#include "vul_utils/event.h"

namespace vul::gui {

class EventRows {
 public:
  using List = oxa::types::vector_t<vul::Event>;
  static constexpr std::size_t kListCapacity = 100;

  int Count() const noexcept;
  bool Empty() const noexcept { return m_lists.empty(); }
  std::size_t ListCount() const noexcept { return m_lists.size(); }
  // Throws std::out_of_range "Invalid eventID - it is out of range" for a row outside the rows.
  const vul::Event& At(int row) const;

  void Clear() noexcept { m_lists.clear(); }

  // A new back list that takes over the list's storage; an empty list adds nothing.
  void AppendList(List&& list);
  // Appends to the back list; a new back list (room for 100) when there is none or it is full.
  void AppendToBack(const vul::Event& event);
  // A new front list; an empty list adds nothing.
  void PrependList(List&& list);
  // Puts the event before row 0: into the front list, or into a new front list (room for 100) when
  // there is none or the front list holds 100 or more. True when a new list was started.
  bool PrependEvent(const vul::Event& event);

 private:
  struct Entry {
    long long start;  // the running count of the list's first event
    List events;
  };

  std::deque<Entry> m_lists;
};

}  // namespace vul::gui
