// The protection service's backup storage: the record of one stored object, the manager that lists,
// removes and restores stored objects, and the configurator that holds the storage settings.
#pragma once

#include <cstddef>
#include <cstdint>

#include "oxa/interfaces.h"
#include "oxa/result.h"
#include "oxa/string.h"
#include "oxa/vector.h"
#include "vul_utils/product_enums.h"
#include "vul_utils/query_filter.h"

namespace vul {

// The id of one stored object.
typedef std::uint64_t BackupId;

// One stored object, as the manager lists it.
struct BackupItemInfo {
  BackupId id = 0;
  oxa::types::string16_t path;  // where the object was when it was stored
  vul::types::DangerLevel::Type dangerLevel = vul::types::DangerLevel::Critical;
  std::uint32_t reserved60 = 0;      // the service's own; the program neither reads nor sets it
  oxa::types::string8_t detectName;  // UTF-8
  std::uint8_t reserved112 = 0;      // the service's own; the program neither reads nor sets it
  std::int64_t dateAdded = 0;        // UTC, 100-ns ticks since 1601-01-01
  std::uint64_t size = 0;            // bytes
};

typedef oxa::types::vector_t<BackupItemInfo> BackupItems;

static_assert(sizeof(oxa::types::string16_t) == 48 && sizeof(oxa::types::string8_t) == 48,
              "framework strings are 48 bytes");
static_assert(sizeof(vul::types::DangerLevel::Type) == 4, "the danger level is a 32-bit value");
static_assert(offsetof(BackupItemInfo, id) == 0 && offsetof(BackupItemInfo, path) == 8 &&
                  offsetof(BackupItemInfo, dangerLevel) == 56 && offsetof(BackupItemInfo, reserved60) == 60 &&
                  offsetof(BackupItemInfo, detectName) == 64 && offsetof(BackupItemInfo, reserved112) == 112 &&
                  offsetof(BackupItemInfo, dateAdded) == 120 && offsetof(BackupItemInfo, size) == 128 &&
                  sizeof(BackupItemInfo) == 136,
              "BackupItemInfo layout");

namespace settings {

// The storage's folder below the product's common data folder (vul::paths::kCommonDataFolder),
// where the service keeps it unless its settings say otherwise.
inline constexpr char kBackupFolderName[] = "objects-backup/";

// The storage settings.
struct BackupSettings {
  std::uint32_t storagePeriod = 0;  // days an object stays; 0 = no period
  std::uint32_t sizeLimit = 0;      // MB (units of 1,048,576 bytes); 0 = no limit
  oxa::types::string16_t folder;    // the storage folder
};

static_assert(offsetof(BackupSettings, storagePeriod) == 0 && offsetof(BackupSettings, sizeLimit) == 4 &&
                  offsetof(BackupSettings, folder) == 8 && sizeof(BackupSettings) == 56,
              "BackupSettings layout");

}  // namespace settings

constexpr oxa::iid_t iidVultBackupManager = 0x52125C7Du;
constexpr oxa::iid_t iidVulBackupConfigurator = 0x9EBC09FEu;

class IVultBackupManager : public oxa::IObject {
 public:
  OXA_DECLARE_IID(iidVultBackupManager);
  // Slot 3: the objects that the filter selects (a default filter: every object).
  virtual result_t Query(const vul::QueryFilter& filter, BackupItems& items) = 0;
  // Slot 4: removes the objects that the filter selects.
  virtual result_t Remove(const vul::QueryFilter& filter) = 0;
  // Slot 5: removes the listed objects.
  virtual result_t Remove(const oxa::types::vector_t<std::uint64_t>& ids) = 0;
  // Slot 6: restores the object to where it came from; path is empty (a restore never chooses
  // another place).
  virtual result_t Restore(BackupId id, const oxa::types::string16_t& path) = 0;

 protected:
  ~IVultBackupManager() = default;
};

class IVulBackupConfigurator : public oxa::IObject {
 public:
  OXA_DECLARE_IID(iidVulBackupConfigurator);
  // Slot 3: offered by the service, never called by the program.
  virtual result_t Reserved1() = 0;
  // Slot 4: fills the storage settings.
  virtual result_t GetSettings(vul::settings::BackupSettings& settings) = 0;

 protected:
  ~IVulBackupConfigurator() = default;
};

}  // namespace vul
