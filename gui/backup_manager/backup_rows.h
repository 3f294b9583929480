// The rows of the storage page's list, in row order, with a removal of many rows at once that moves
// each remaining row at most once however many ranges go.
//
// While RemoveRanges runs, the rows already passed sit before a gap and the rest after it: At()
// reads through the gap, so a view that reads the rows from inside the removal signals sees each
// step's state exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "gui/backup_manager/backup_row.h"

namespace vul::gui {

class BackupRows {
 public:
  int Count() const { return static_cast<int>(m_rows.size() - m_gapSize); }
  // row: from 0 to Count() - 1.
  const OneItemInfo& At(int row) const { return m_rows[Physical(row)]; }
  OneItemInfo& At(int row) { return m_rows[Physical(row)]; }

  void Replace(std::vector<OneItemInfo> rows);
  void Insert(int row, OneItemInfo item);
  void RemoveAt(int row);

  // The first row with the id or the path (equal code units), from row on; -1 when none.
  int FindId(std::uint64_t id, int from = 0) const;
  int FindPath(const oxa::types::string16_t& path) const;
  // Where a row of this id goes: before the first row whose id is not less, else at the end.
  int InsertPosition(std::uint64_t id) const;

  // Removes the ranges (first and last row, counted before any removal; ascending, not
  // overlapping). begin(first, last) runs before each range goes, with the rows as they then are,
  // and end() once it has gone.
  void RemoveRanges(const std::vector<std::pair<int, int>>& ranges, const std::function<void(int, int)>& begin,
                    const std::function<void()>& end);

 private:
  std::size_t Physical(int row) const {
    const std::size_t at = static_cast<std::size_t>(row);
    return at < m_gapBegin ? at : at + m_gapSize;
  }

  std::vector<OneItemInfo> m_rows;
  // Only inside RemoveRanges: the rows [m_gapBegin, m_gapBegin + m_gapSize) are gone.
  std::size_t m_gapBegin = 0;
  std::size_t m_gapSize = 0;
};

}  // namespace vul::gui
