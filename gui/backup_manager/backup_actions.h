// The program's only client of the protection service's backup storage: lists stored objects,
// removes and restores them, reads the storage settings and tells how full the storage is.
#pragma once

#include <cstdint>
#include <vector>

#include "oxa/interfaces.h"
#include "oxa/result.h"
#include "platform/include/service/backup_manager.h"
#include "vul_utils/query_filter.h"

namespace vul::gui {

// No state of its own: usable from any thread. Every operation takes the protection service's
// locator, asks it for the interface it needs and lets go of it before returning.
class BackupActions {
 public:
  // The application's local locator; kept, not counted.
  explicit BackupActions(oxa::IServiceLocator* localSl) noexcept : m_localSl(localSl) {}

  // Every operation that catches exceptions traces them and gives a failure code: 0x80000041 when
  // memory ran out, 0x80000072 for anything else (never a success code a caller would miss).

  // The objects that the filter selects.
  result_t Query(oxa::IServiceLocator* remoteSl, const vul::QueryFilter& filter, vul::BackupItems& backupItems);
  // Every stored object. Passes exceptions on.
  result_t Query(oxa::IServiceLocator* remoteSl, vul::BackupItems& backupItems);
  // The one object behind an id: the object itself, or else the stored object that contains it
  // (then with the containing object's id). 0x8000004b when neither yields exactly one object.
  // Passes exceptions on.
  result_t Query(oxa::IServiceLocator* remoteSl, vul::BackupId id, vul::BackupItemInfo& item);
  // Removes the listed objects; an empty list contacts nobody. The service's code, unchanged.
  result_t Remove(oxa::IServiceLocator* remoteSl, const std::vector<std::uint64_t>& ids);
  // Removes every object.
  result_t RemoveAll(oxa::IServiceLocator* remoteSl);
  // Restores the object to where it came from. The service's code, unchanged and untraced.
  result_t Restore(oxa::IServiceLocator* remoteSl, vul::BackupId id);
  // Fills the storage settings (the caller's values stay where the service gives none).
  result_t GetSettings(oxa::IServiceLocator* remoteSl, vul::settings::BackupSettings& backupSettings);
  // How full the storage is, in per cent of its size limit (0 without a limit); may exceed 100.
  result_t GetBackupFillPercentage(oxa::IServiceLocator* remoteSl, std::uint32_t& percentage);
  // Filled to more than 80 per cent; false on any failure.
  bool IsBackupAlmostFull(oxa::IServiceLocator* remoteSl);

 private:
  oxa::IServiceLocator* m_localSl;
};

// The settings record as the program prepares it before reading: period 90 days, no size limit,
// the product's storage folder.
vul::settings::BackupSettings DefaultBackupSettings();

}  // namespace vul::gui
