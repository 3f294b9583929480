#include "gui/backup_manager/backup_rows.h"

#include <algorithm>
#include <iterator>

namespace vul::gui {

void BackupRows::Replace(std::vector<OneItemInfo> rows) {
  m_rows = std::move(rows);
  m_gapBegin = m_gapSize = 0;
}

void BackupRows::Insert(int row, OneItemInfo item) {
  m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(Physical(row)), std::move(item));
}

void BackupRows::RemoveAt(int row) { m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(Physical(row))); }

int BackupRows::FindId(std::uint64_t id, int from) const {
  for (int row = from; row < Count(); ++row)
    if (At(row).objectId == id) return row;
  return -1;
}

int BackupRows::FindPath(const oxa::types::string16_t& path) const {
  for (int row = 0; row < Count(); ++row) {
    const oxa::types::string16_t& other = At(row).path;
    if (other.size() == path.size() && std::equal(other.begin(), other.end(), path.begin())) return row;
  }
  return -1;
}

int BackupRows::InsertPosition(std::uint64_t id) const {
  for (int row = 0; row < Count(); ++row)
    if (!(At(row).objectId < id)) return row;
  return Count();
}

void BackupRows::RemoveRanges(const std::vector<std::pair<int, int>>& ranges,
                              const std::function<void(int, int)>& begin, const std::function<void()>& end) {
  if (ranges.empty()) return;
  // Physical and logical indices agree before the first range; m_gapBegin is the next row kept.
  for (const auto& range : ranges) {
    const std::size_t first = static_cast<std::size_t>(range.first);
    const std::size_t last = static_cast<std::size_t>(range.second);
    // The rows kept between the previous range and this one close up to the gap's start (before
    // the first range they stay where they are).
    if (m_gapSize == 0)
      m_gapBegin = first;
    else
      for (std::size_t from = m_gapBegin + m_gapSize; from < first; ++from)
        m_rows[m_gapBegin++] = std::move(m_rows[from]);
    const int at = static_cast<int>(m_gapBegin);
    begin(at, at + static_cast<int>(last - first));
    m_gapSize += last - first + 1;
    end();
  }
  for (std::size_t from = m_gapBegin + m_gapSize; from < m_rows.size(); ++from)
    m_rows[m_gapBegin++] = std::move(m_rows[from]);
  m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(m_gapBegin), m_rows.end());
  m_gapBegin = m_gapSize = 0;
}

}  // namespace vul::gui
