// The rows of the storage page: what the page shows of one stored object, and the shared list in
// which whole lists of rows cross from the backup worker's thread to the GUI thread.
#pragma once

#include <QList>
#include <QMetaType>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "oxa/string.h"
#include "platform/include/service/backup_manager.h"

namespace vul::gui {

// One row: built from the service's record of the object and the storage period (days; 0 = none).
class OneItemInfo {
 public:
  // Never fails outward: a line that cannot be built ends the list of lines early (traced).
  OneItemInfo(const vul::BackupItemInfo& item, std::uint32_t storagePeriod);
  OneItemInfo(const OneItemInfo& other) = default;
  OneItemInfo& operator=(const OneItemInfo& other) = default;
  OneItemInfo(OneItemInfo&& other) noexcept = default;
  OneItemInfo& operator=(OneItemInfo&& other) noexcept = default;
  ~OneItemInfo() = default;

  std::uint64_t objectId = 0;
  std::int8_t dangerLevel = 0;  // vul::types::DangerLevel value
  QString detectName;
  QString errorInfo;            // the text of the last failed restore of the object
  oxa::types::string16_t path;  // unchanged, to find rows of the same path
  QStringList additionalInfo;   // path, date added, removal date (with a period), size
  bool toRemove = false;        // marked by the user
};

// Whole lists of rows, shared rather than copied when they travel in a QVariant.
typedef QSharedPointer<QList<OneItemInfo>> QBackupInfo;

// Registers QBackupInfo as "vul::gui::QBackupInfo" for queued signals; once per process, from any thread.
int RegisterBackupInfoMetaType();

}  // namespace vul::gui

Q_DECLARE_METATYPE(vul::gui::QBackupInfo)
