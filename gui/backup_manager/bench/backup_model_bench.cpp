// Figures of the storage page's model, each beside what it is compared with, measured in the same
// run:
//
//   listing   5x10^4 stored objects: the worker's time to turn the service's records into rows, and
//             the model's time to take them as its rows (one reset).
//   burst     5x10^3 removal events (every tenth row, the worst case for ranges) applied in one tick
//             over 5x10^4 rows: the GUI thread's time, against the same rows removed by one model
//             reset (the rows left handed over as a new list). Goal: the burst under 2x the reset.
//
// Each figure is the median of the rounds. Run a build without sanitizers (their checks swamp the
// figures):
//   <build>/gui/backup_model_bench [--objects N] [--removals N] [--rounds N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QSharedPointer>

#include "gui/backup_manager/backup_model.h"
#include "gui/backup_manager/backup_row.h"
#include "gui/nulo_gui_app.h"
#include "vul_common/startup_data.h"
#include "vul_utils/event.h"

namespace {

using Clock = std::chrono::steady_clock;

// The application object without a product: the model works without events and without a service
// (its worker is never asked).
class BenchApp final : public vul::gui::NuloGuiApp {
 public:
  BenchApp(const vul::loader::StartupData& startupData, int* argc, char** argv)
      : vul::gui::NuloGuiApp(startupData, argc, argv) {}
  result_t Run(app_core::loader::IApplicationInfrastructureLoader*,
               app_core::loader::IApplicationStateReporter*) override {
    return oxa::errNotImplemented;
  }
};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

vul::BackupItemInfo Record(std::uint64_t id) {
  vul::BackupItemInfo item;
  item.id = id;
  const std::string path = "/home/alice/Downloads/archive-" + std::to_string(id) + "/payload/eicar-test-file.com";
  item.path = oxa::types::string16_t(std::u16string(path.begin(), path.end()).c_str());
  item.detectName = oxa::types::string8_t("EICAR-Test-File");
  item.dateAdded = 133444736000000000 + static_cast<std::int64_t>(id);
  item.size = 68;
  return item;
}

// What the worker does with a listing: one row per record, in a list handed over whole.
vul::gui::QBackupInfo Rows(const std::vector<vul::BackupItemInfo>& records) {
  vul::gui::QBackupInfo rows(new QList<vul::gui::OneItemInfo>());
  rows->reserve(static_cast<int>(records.size()));
  for (const vul::BackupItemInfo& record : records) rows->append(vul::gui::OneItemInfo(record, 90));
  return rows;
}

vul::Event Removed(std::uint64_t id) {
  vul::Event event;
  event.type = vul::types::EventName::ObjectRemovedFromBackup;
  event.additionalData.push_back(
      vul::AdditionalField{vul::types::AdditionalName::ObjectId, oxa::types::variant_t(std::uint64_t{id})});
  return event;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  std::uint64_t objects = 50000, removals = 5000;
  int rounds = 7;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--objects") == 0) objects = std::strtoull(argv[i + 1], nullptr, 10);
    if (std::strcmp(argv[i], "--removals") == 0) removals = std::strtoull(argv[i + 1], nullptr, 10);
    if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[i + 1]));
  }
  removals = std::min(removals, objects);
  vul::loader::StartupData startupData;
  int qtArgc = 1;
  vul::gui::NuloGuiApp::GetInstance(new BenchApp(startupData, &qtArgc, argv));
  vul::RegisterEventMetaType();

  std::vector<vul::BackupItemInfo> records;
  for (std::uint64_t id = 1; id <= objects; ++id) records.push_back(Record(id));
  // Every (objects / removals)-th row goes.
  const std::uint64_t step = objects / std::max<std::uint64_t>(removals, 1);
  std::vector<std::uint64_t> gone;
  for (std::uint64_t id = step; id <= objects && gone.size() < removals; id += step) gone.push_back(id);
  std::vector<vul::BackupItemInfo> left;
  for (const vul::BackupItemInfo& record : records)
    if (record.id % step != 0 || record.id > gone.back()) left.push_back(record);

  std::vector<double> build, reset, burst, resetRemoval;
  for (int round = 0; round < rounds; ++round) {
    vul::gui::BackupModel model;

    Clock::time_point start = Clock::now();
    vul::gui::QBackupInfo rows = Rows(records);
    build.push_back(Ms(Clock::now() - start));

    start = Clock::now();
    model.FillBackupInfo(QVariant::fromValue(rows));
    reset.push_back(Ms(Clock::now() - start));

    // The events come in before the tick; the tick is what the GUI thread spends at once.
    for (std::uint64_t id : gone) model.processReceivedEvent(Removed(id));
    start = Clock::now();
    model.UpdateBackupListInfo();
    burst.push_back(Ms(Clock::now() - start));
    if (static_cast<std::uint64_t>(model.rowCount()) != objects - gone.size()) {
      std::fprintf(stderr, "the burst left %d rows, not %llu\n", model.rowCount(),
                   static_cast<unsigned long long>(objects - gone.size()));
      return 1;
    }

    vul::gui::BackupModel other;
    other.FillBackupInfo(QVariant::fromValue(Rows(records)));
    vul::gui::QBackupInfo rest = Rows(left);
    start = Clock::now();
    other.FillBackupInfo(QVariant::fromValue(rest));
    resetRemoval.push_back(Ms(Clock::now() - start));
  }

  std::printf("storage model, %llu objects, %d rounds (medians)\n", static_cast<unsigned long long>(objects), rounds);
  std::printf("  listing: worker builds the rows     %8.2f ms\n", Median(build));
  std::printf("  listing: model takes them (reset)   %8.2f ms\n", Median(reset));
  std::printf("  burst of %llu removals in one tick   %8.2f ms\n", static_cast<unsigned long long>(gone.size()),
              Median(burst));
  std::printf("  the same rows gone by one reset     %8.2f ms\n", Median(resetRemoval));
  std::printf("  burst / reset                       %8.2f (goal: under 2)\n", Median(burst) / Median(resetRemoval));
  vul::gui::NuloGuiApp::GetInstance(nullptr, true);
  return 0;
}
