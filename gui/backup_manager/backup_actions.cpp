/*
 * Carries out the GUI's backup operations by asking the service, through the remote locator passed
 * to each call, for a backup interface and forwarding the request to it. Listing, removing and
 * restoring go through the backup manager, while settings come from a separate configurator.
 * Failures are reported as result codes, and exceptions thrown around the service calls are turned
 * into such codes too. The lookup by id and the fill percentage are built on the plain listing,
 * and the almost-full check on the percentage. No state is kept between calls, so each one fetches
 * its interface anew.
 */
#include "gui/backup_manager/backup_actions.h"

#include <string>

#include "gui/nulo_gui_app.h"
#include "oxa/exception.h"
#include "oxa/string.h"
#include "oxa/text.h"
#include "oxa/trace.h"
#include "oxa/variant.h"
#include "oxa/vector.h"
#include "vul_common/product_paths.h"
#include "vul_utils/query_condition.h"

namespace vul::gui {

namespace {

constexpr char kSource[] = "gui/backup_manager/backup_actions";
constexpr std::uint32_t kDefaultStoragePeriod = 90;
// The size limit in the settings is in megabytes, while item sizes are in bytes.
constexpr std::uint64_t kBytesPerMegabyte = 1048576;
// Compared with a strict "greater than": 80 is not yet almost full, 81 is.
constexpr std::uint32_t kAlmostFullPercentage = 80;

// The failed-check line of a result: source:line(expression),(OXA_SUCCEEDED(_result)) failed:
// result = 0x........ (text) and the message.
void TraceFailedResult(int line, const char* expression, result_t code, const char* message) {
  OXA_TRACE(GetTracer(), oxa::traceLevelError,
            oxa::detail::MakeCheckHeader(kSource, line, expression, "OXA_SUCCEEDED(_result)")
                << "result = " << oxa::detail::MakeResultFormatter(code) << message);
}

// Asks the service for one interface; a refusal is traced with the given texts.
template <class Interface>
result_t GetServiceInterface(oxa::IServiceLocator* remoteSl, oxa::objptr_t<Interface>& out, int line,
                             const char* expression, const char* message) {
  // Stays in force when the locator is null, so a missing connection fails like a refusal and is
  // traced the same way.
  result_t result = oxa::errInvalidArgument;
  if (remoteSl) result = remoteSl->GetInterface(oxa::iid_of<Interface>, 0, out.Ref());
  if (OXA_FAILED(result)) {
    out.Detach();  // a refusing locator may leave garbage behind
    TraceFailedResult(line, expression, result, message);
  } else if (!out) {
    // A locator that reports success but hands out nothing is turned into a failure. Callers can
    // therefore use the pointer after checking the result alone.
    result = oxa::errUnexpected;
    TraceFailedResult(line, expression, result, message);
  }
  return result;
}

// The line comes from the caller, so the trace points at the operation that needed the manager and
// not at this helper.
result_t GetBackupManager(oxa::IServiceLocator* remoteSl, oxa::objptr_t<vul::IVultBackupManager>& out, int line) {
  return GetServiceInterface(remoteSl, out, line, "oxa::GetInterface(remoteSl, backupManager.Ref())",
                             "Cannot get vul.IVultBackupManager");
}

// Builds a filter with a single condition. The id goes in as a 64-bit unsigned variant, and the
// braces make the compiler reject a narrowing conversion.
vul::QueryFilter FilterOf(const char* field, const char* relation, vul::BackupId id) {
  vul::QueryFilter filter;
  filter.conditions.push_back(vul::QueryCondition(field, relation, oxa::types::variant_t(std::uint64_t{id})));
  return filter;
}

}  // namespace

// A size limit of 0 means no limit, as GetBackupFillPercentage treats it.
vul::settings::BackupSettings DefaultBackupSettings() {
  vul::settings::BackupSettings settings;
  settings.storagePeriod = kDefaultStoragePeriod;
  settings.sizeLimit = 0;
  // The two parts are joined as they are, without a separator being added, and widened afterwards.
  settings.folder =
      oxa::text::WidenBytes((std::string(vul::paths::kCommonDataFolder) + vul::settings::kBackupFolderName).c_str());
  return settings;
}

// The listing the other overloads end up in. A failure code from the service is passed on
// unchanged, whereas success is always reported as plain sOk.
result_t BackupActions::Query(oxa::IServiceLocator* remoteSl, const vul::QueryFilter& filter,
                              vul::BackupItems& backupItems) {
  OXA_TRACE(
      GetTracer(), oxa::traceLevelInfo,
      "result_t vul::gui::BackupActions::Query(oxa::IServiceLocator*, const vul::QueryFilter&, vul::BackupItems&)");
  try {
    oxa::objptr_t<vul::IVultBackupManager> backupManager;
    const result_t found = GetBackupManager(remoteSl, backupManager, __LINE__);
    if (OXA_FAILED(found)) return found;
    const result_t result = backupManager->Query(filter, backupItems);
    if (OXA_FAILED(result)) {
      TraceFailedResult(__LINE__, "backupManager->Query(filter, backupItems)", result, "Failed to get backup items");
      return result;
    }
    OXA_TRACE(GetTracer(), oxa::traceLevelInfo, "qb returned: " << static_cast<unsigned long>(backupItems.size()));
    return oxa::sOk;
  } catch (...) {
    OXA_TRACE(GetTracer(), oxa::traceLevelError,
              "Query"
                  << " cannot get backup items list");
    // Has to be called inside the handler, since it works from the exception being handled.
    return oxa::ResultFromCurrentException();
  }
}

result_t BackupActions::Query(oxa::IServiceLocator* remoteSl, vul::BackupItems& backupItems) {
  OXA_TRACE(GetTracer(), oxa::traceLevelInfo,
            "result_t vul::gui::BackupActions::Query(oxa::IServiceLocator*, vul::BackupItems&)");
  // A filter without conditions selects everything.
  const vul::QueryFilter filter;
  return Query(remoteSl, filter, backupItems);
}

// Looks for the object by its own id first and then for the item that contains it. The output item
// is written only when exactly one match is found, so on failure it keeps its old content.
result_t BackupActions::Query(oxa::IServiceLocator* remoteSl, vul::BackupId id, vul::BackupItemInfo& item) {
  OXA_TRACE(GetTracer(), oxa::traceLevelInfo,
            "result_t vul::gui::BackupActions::Query(oxa::IServiceLocator*, vul::BackupId, vul::BackupItemInfo&)");
  // The object itself, or the stored object that holds it (a file inside an archive).
  const vul::QueryFilter exactFilter = FilterOf("ObjectId", "==", id);
  const vul::QueryFilter parentFilter = FilterOf("ChildrenList", "contains", id);

  vul::BackupItems backupItems;
  result_t result = Query(remoteSl, exactFilter, backupItems);
  if (OXA_FAILED(result)) {
    TraceFailedResult(__LINE__, "Query(remoteSl, exactFilter, backupItems)", result, "");
    return result;
  }
  // The parent is searched only when the id itself matched nothing, so a direct hit wins over a
  // container listing the same id.
  if (backupItems.empty()) {
    result = Query(remoteSl, parentFilter, backupItems);
    if (OXA_FAILED(result)) {
      TraceFailedResult(__LINE__, "Query(remoteSl, parentFilter, backupItems)", result, "");
      return result;
    }
  }
  // Covers both no match in either search and an ambiguous one: an id listed in the ChildrenList
  // of two stored items gives size 2 and errUnspecified, not an arbitrary pick.
  if (backupItems.size() != 1) {
    OXA_TRACE(GetTracer(), oxa::traceLevelError,
              oxa::detail::MakeCheckHeader(kSource, __LINE__, "backupItems.size() == 1", "bool") << "result = false");
    return oxa::errUnspecified;
  }
  item = backupItems[0];
  return oxa::sOk;
}

result_t BackupActions::Remove(oxa::IServiceLocator* remoteSl, const std::vector<std::uint64_t>& ids) {
  OXA_TRACE(GetTracer(), oxa::traceLevelInfo,
            "result_t vul::gui::BackupActions::Remove(oxa::IServiceLocator*, const std::vector<long unsigned int>&)"
                << static_cast<unsigned long>(ids.size()));
  // Answered before the locator is touched, so an empty selection succeeds even with a null
  // locator.
  if (ids.empty()) return oxa::sOk;
  try {
    oxa::objptr_t<vul::IVultBackupManager> backupManager;
    const result_t found = GetBackupManager(remoteSl, backupManager, __LINE__);
    if (OXA_FAILED(found)) return found;
    // The manager takes the library's own vector type, so the ids are copied over in the same
    // order.
    oxa::types::vector_t<std::uint64_t> backupIds;
    backupIds.reserve(ids.size());
    for (std::uint64_t id : ids) backupIds.push_back(id);
    const result_t result = backupManager->Remove(backupIds);
    if (OXA_FAILED(result)) OXA_TRACE(GetTracer(), oxa::traceLevelWarning, "Cannot remove items from backup");
    // The service's code is returned unchanged in both cases; the warning above only records the
    // failure.
    return result;
  } catch (...) {
    OXA_TRACE(GetTracer(), oxa::traceLevelError,
              "Remove"
                  << " failed to remove " << static_cast<unsigned long>(ids.size()) << " items from backup");
    return oxa::ResultFromCurrentException();
  }
}

result_t BackupActions::RemoveAll(oxa::IServiceLocator* remoteSl) {
  OXA_TRACE(GetTracer(), oxa::traceLevelInfo, "result_t vul::gui::BackupActions::RemoveAll(oxa::IServiceLocator*)");
  try {
    oxa::objptr_t<vul::IVultBackupManager> backupManager;
    const result_t found = GetBackupManager(remoteSl, backupManager, __LINE__);
    if (OXA_FAILED(found)) return found;
    // Left without conditions on purpose, as that is what makes the removal cover the whole
    // backup. There is no confirmation at this level, so it belongs in the caller.
    const vul::QueryFilter filter;
    const result_t result = backupManager->Remove(filter);
    if (OXA_FAILED(result)) {
      TraceFailedResult(__LINE__, "backupManager->Remove(filter)", result, "");
      return result;
    }
    return oxa::sOk;
  } catch (...) {
    OXA_TRACE(GetTracer(), oxa::traceLevelError,
              "RemoveAll"
                  << " failed to remove all backup items");
    return oxa::ResultFromCurrentException();
  }
}

result_t BackupActions::Restore(oxa::IServiceLocator* remoteSl, vul::BackupId id) {
  OXA_TRACE(GetTracer(), oxa::traceLevelInfo,
            "result_t vul::gui::BackupActions::Restore(oxa::IServiceLocator*, vul::BackupId)");
  try {
    oxa::objptr_t<vul::IVultBackupManager> backupManager;
    const result_t found = GetBackupManager(remoteSl, backupManager, __LINE__);
    if (OXA_FAILED(found)) return found;
    // Always to where the object came from: the program never chooses another place.
    const oxa::types::string16_t samePlace;
    // The service's result goes straight back to the caller, whose only sign of a refused restore
    // it is.
    return backupManager->Restore(id, samePlace);
  } catch (...) {
    OXA_TRACE(GetTracer(), oxa::traceLevelError,
              "Restore"
                  << " failed to restore backup items");
    return oxa::ResultFromCurrentException();
  }
}

// Uses the configurator interface, so settings can fail to load while the manager still answers,
// and the other way round.
result_t BackupActions::GetSettings(oxa::IServiceLocator* remoteSl, vul::settings::BackupSettings& backupSettings) {
  OXA_TRACE(GetTracer(), oxa::traceLevelInfo,
            "result_t vul::gui::BackupActions::GetSettings(oxa::IServiceLocator*, vul::settings::BackupSettings&)");
  try {
    oxa::objptr_t<vul::IVulBackupConfigurator> backupConfigurator;
    const result_t found = GetServiceInterface(remoteSl, backupConfigurator, __LINE__,
                                               "oxa::GetInterface(remoteSl, backupConfigurator.Ref())",
                                               "Cannot get IVulBackupConfigurator interface");
    if (OXA_FAILED(found)) return found;
    const result_t result = backupConfigurator->GetSettings(backupSettings);
    if (OXA_FAILED(result)) {
      TraceFailedResult(__LINE__, "backupConfigurator->GetSettings(backupSettings)", result,
                        "Cannot get backup settings");
      return result;
    }
    return oxa::sOk;
  } catch (...) {
    OXA_TRACE(GetTracer(), oxa::traceLevelError, "GetSettings");
    return oxa::ResultFromCurrentException();
  }
}

// Compares the summed item sizes with the configured limit. It needs two service requests,
// settings and then the listing, and the second is skipped when there is no limit.
result_t BackupActions::GetBackupFillPercentage(oxa::IServiceLocator* remoteSl, std::uint32_t& percentage) {
  OXA_TRACE(GetTracer(), oxa::traceLevelInfo,
            "result_t vul::gui::BackupActions::GetBackupFillPercentage(oxa::IServiceLocator*, uint32_t&)");
  // Set first, so failures, a missing limit and an empty backup all leave 0 and never a stale
  // value.
  percentage = 0;
  try {
    vul::settings::BackupSettings backupSettings = DefaultBackupSettings();
    result_t result = GetSettings(remoteSl, backupSettings);
    if (OXA_FAILED(result)) {
      TraceFailedResult(__LINE__, "GetSettings(remoteSl, backupSettings)", result, "failed to get backup settings");
      return result;
    }
    // No limit: nothing to be full of, and no listing needed.
    if (backupSettings.sizeLimit == 0) return oxa::sOk;

    vul::BackupItems backupItems;
    result = Query(remoteSl, backupItems);
    if (OXA_FAILED(result)) {
      TraceFailedResult(__LINE__, "Query(remoteSl, backupItems)", result, "failed to get backup items info");
      return result;
    }
    if (backupItems.empty()) return oxa::sOk;
    // Wide enough that neither the sum of the sizes nor the scaling can wrap around.
    unsigned __int128 total = 0;
    for (const vul::BackupItemInfo& item : backupItems) total += item.size;
    const unsigned __int128 limitBytes = static_cast<unsigned __int128>(backupSettings.sizeLimit) * kBytesPerMegabyte;
    // Multiplying before dividing matters, because integer division would otherwise give 0 for
    // anything below the limit. With a limit of 100, limitBytes is 104857600; items totalling
    // 84934656 bytes give 81, and fractions are cut off.
    const unsigned __int128 filled = total * 100u / limitBytes;
    // The result may exceed 100: 150 megabytes against a limit of 100 give 150. Capping at the
    // largest 32-bit value keeps the cast from wrapping a huge ratio into a small one.
    percentage = filled > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(filled);
    return oxa::sOk;
  } catch (...) {
    OXA_TRACE(GetTracer(), oxa::traceLevelError,
              "GetBackupFillPercentage"
                  << " failed");
    return oxa::ResultFromCurrentException();
  }
}

bool BackupActions::IsBackupAlmostFull(oxa::IServiceLocator* remoteSl) {
  std::uint32_t percentage = 0;
  const result_t result = GetBackupFillPercentage(remoteSl, percentage);
  // A failed request counts as not almost full, so false can also mean the level is unknown. As
  // the percentage is truncated, 80.9 arrives as 80 and does not trigger yet.
  return OXA_SUCCEEDED(result) && percentage > kAlmostFullPercentage;
}

}  // namespace vul::gui
