// The record with which the application asks the infrastructure loader to start the service
// manager (slot 8 of IApplicationInfrastructureLoader). The library reads it by address, so its
// layout is fixed to the byte; the record lives only during the call.
#pragma once

#include <cstddef>
#include <cstdint>

#include "oxa/string.h"
#include "oxa/vector.h"

namespace app_core::loader {

struct ManifestEntry {
  oxa::types::string16_t path;
  std::int32_t kind = 0;  // 0: a manifest of the application's own services
};

struct ServiceManagerConfig {
  oxa::types::string16_t servicesModulePath;
  oxa::types::string16_t storageModulePath;
  std::int32_t reserved96 = 1;
  std::uint64_t reserved104 = 0;
  std::uint64_t reserved112 = 0;
  oxa::types::vector_t<std::uint32_t> reserved120;
  std::uint64_t reserved152 = 0;
  oxa::types::string16_t cacheDirectory;
  oxa::types::string16_t basesDirectory;
  oxa::types::string16_t reserved256;
  oxa::types::string16_t settingsStoragePath;
  bool saveSettings = true;
  oxa::types::string16_t dataStoragePath;
  bool saveData = true;
  oxa::types::vector_t<ManifestEntry> manifests;
  // Passed as the application sets it: bit 0 cleared, bits 2 and 3 for the extended services.
  std::uint32_t flags = 3;
  std::uint64_t reserved456 = 0;
  std::uint64_t reserved464 = 0;
  std::uint64_t reserved472 = 0;
  oxa::types::string16_t reserved480;
  std::uint64_t reserved528 = 0;
};

static_assert(sizeof(oxa::types::string16_t) == 48, "framework strings are 48 bytes");
static_assert(sizeof(oxa::types::vector_t<ManifestEntry>) == 32, "framework vectors are 32 bytes");
static_assert(sizeof(ManifestEntry) == 56 && offsetof(ManifestEntry, path) == 0 && offsetof(ManifestEntry, kind) == 48,
              "ManifestEntry layout");
static_assert(offsetof(ServiceManagerConfig, servicesModulePath) == 0 &&
                  offsetof(ServiceManagerConfig, storageModulePath) == 48 &&
                  offsetof(ServiceManagerConfig, reserved96) == 96 && offsetof(ServiceManagerConfig, reserved104) == 104 &&
                  offsetof(ServiceManagerConfig, reserved112) == 112 &&
                  offsetof(ServiceManagerConfig, reserved120) == 120 &&
                  offsetof(ServiceManagerConfig, reserved152) == 152 &&
                  offsetof(ServiceManagerConfig, cacheDirectory) == 160 &&
                  offsetof(ServiceManagerConfig, basesDirectory) == 208 &&
                  offsetof(ServiceManagerConfig, reserved256) == 256 &&
                  offsetof(ServiceManagerConfig, settingsStoragePath) == 304 &&
                  offsetof(ServiceManagerConfig, saveSettings) == 352 &&
                  offsetof(ServiceManagerConfig, dataStoragePath) == 360 &&
                  offsetof(ServiceManagerConfig, saveData) == 408 && offsetof(ServiceManagerConfig, manifests) == 416 &&
                  offsetof(ServiceManagerConfig, flags) == 448 && offsetof(ServiceManagerConfig, reserved456) == 456 &&
                  offsetof(ServiceManagerConfig, reserved464) == 464 &&
                  offsetof(ServiceManagerConfig, reserved472) == 472 &&
                  offsetof(ServiceManagerConfig, reserved480) == 480 &&
                  offsetof(ServiceManagerConfig, reserved528) == 528 && sizeof(ServiceManagerConfig) == 536,
              "ServiceManagerConfig layout");

}  // namespace app_core::loader
