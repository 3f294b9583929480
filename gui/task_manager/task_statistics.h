// The statistics that the protection service keeps per task name, and the scan counters of a run.
// Header only: the stand-in service and its remoting carry the same records.
#pragma once

#include <cstdint>
#include <optional>

#include "oxa/any_struct.h"
#include "oxa/datetime.h"
#include "oxa/string.h"
#include "oxa/structure_descriptor.h"

namespace vul {

// The counters of one task's runs, in the order of the statistics rows.
struct ScanStatistic {
  std::uint64_t scannedObjects = 0;
  std::uint64_t threatsFound = 0;
  std::uint64_t infectedObjects = 0;
  std::uint64_t suspiciousObjects = 0;
  std::uint64_t curedObjects = 0;
  std::uint64_t backedUpObjects = 0;
  std::uint64_t deletedObjects = 0;
  std::uint64_t notCuredObjects = 0;
  std::uint64_t scanErrors = 0;
  std::uint64_t passwordProtectedObjects = 0;
  std::uint64_t skippedObjects = 0;
};
static_assert(sizeof(ScanStatistic) == 11 * sizeof(std::uint64_t), "eleven 64-bit counters, nothing else");
static_assert(offsetof(ScanStatistic, threatsFound) == 8 && offsetof(ScanStatistic, skippedObjects) == 80,
              "the counters keep the service's order");

// What a task's run ended with; carried unchanged.
struct OxsStatisticResult {
  std::uint32_t code = 0;
  oxa::types::string16_t text;
};

// The statistics of one task, kept by the service under the task name. Handed over inside an
// any-struct.
struct OxsStatistic {
  static constexpr oxa::types::serid_t serid = 0xD68120EDu;

  std::uint64_t taskId = 0;
  oxa::types::string16_t taskName;
  oxa::types::string16_t taskType;
  // UTC time in 100-ns units since 1601-01-01; -1 stands for now.
  std::int64_t statisticsTime = 0;
  bool isTemporary = false;
  std::uint32_t firstNumber = 0;               // carried
  std::optional<OxsStatisticResult> result;    // carried
  ScanStatistic scanStatistic;
  oxa::any_struct_t settings;                  // the task's settings (a temporary scan's scan settings)
};

// Releases the texts of a statistics record (the result's text when there is one, then the task
// type and the task name), leaving them empty.
inline void OxsStatisticPartDestroy(OxsStatistic& statistic) noexcept {
  if (statistic.result) oxa::types::string16_t().swap(statistic.result->text);
  oxa::types::string16_t().swap(statistic.taskType);
  oxa::types::string16_t().swap(statistic.taskName);
}

// Releases a statistics copy held in an optional: its settings through their own allocator, then
// its texts. Nothing when it is absent.
inline void PresentStatisticDestroy(std::optional<OxsStatistic>& statistic) noexcept {
  if (!statistic) return;
  statistic->settings.reset();
  OxsStatisticPartDestroy(*statistic);
}

// A statistics time as ticks since 1970: -1 reads the real-time clock; below -1 throws the
// framework's time error (0x80000046).
inline oxa::LocalDateTime StatisticsTimeToLocal(std::int64_t statisticsTime) {
  if (statisticsTime == -1) return oxa::datetime::GetSystemTime();
  return oxa::datetime::ToPosixTime(statisticsTime);
}

// The descriptor through which an any-struct clones and destroys an OxsStatistic.
inline const oxa::detail::structure_descriptor* OxsStatisticDescriptor() noexcept {
  static const oxa::detail::structure_descriptor descriptor =
      oxa::MakeStructureDescriptor<OxsStatistic>(OxsStatistic::serid, "vul::OxsStatistic");
  return &descriptor;
}

}  // namespace vul
