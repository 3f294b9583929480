// What a burst of threat detections costs the pop-up model: 2x10^5 threat events go through the
// model's event entry point (the handler builds each entry and queues it) with a timer tick every
// 1000 events, as at 1000 events a second. Printed: the resident memory before, at its highest
// while the burst runs, after it and after the window's close button cleared the list (and once the
// allocator gave its free blocks back), the entries kept, and beside it what the same entries cost
// when every one is held. Run a build without sanitizers (their shadow memory swamps the figures):
//   <build>/gui/popups_memory_bench [events]
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <QCoreApplication>

#include "gui/popups/popups_model.h"
#include "vul_utils/event.h"

namespace {

using Field = vul::types::AdditionalName;

// Resident set size in MiB, from the kernel's own count.
double ResidentMiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
  return -1;
}

vul::Event ThreatEvent(std::int64_t id) {
  vul::Event event;
  event.id = id;
  event.type = vul::types::EventName::ThreatDetected;
  event.date = 1577836800 + id;
  const std::string number = std::to_string(id);
  const std::u16string path =
      u"/home/user/Downloads/archive-" + std::u16string(number.begin(), number.end()) + u"/payload/eicar-test-file.com";
  event.additionalData.push_back({Field::DetectType, oxa::types::variant_t(std::uint32_t(1))});
  event.additionalData.push_back({Field::DetectName, oxa::types::variant_t(u"EICAR-Test-File")});
  event.additionalData.push_back({Field::FileName, oxa::types::variant_t(oxa::types::string16_t(path.c_str()))});
  event.additionalData.push_back({Field::TaskType, oxa::types::variant_t(u"OAS")});
  return event;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  vul::RegisterEventMetaType();
  const long events = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 200000;
  constexpr long kEventsPerTick = 1000;

  double before = 0, peak = 0, after = 0, cleared = 0, trimmed = 0;
  int kept = 0;
  double seconds = 0;
  {
    // Without the application object the model stays unsubscribed; the events come in directly.
    vul::gui::PopupEventsModel model;
    before = ResidentMiB();
    peak = before;
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < events; ++i) {
      model.OnEvent(ThreatEvent(i + 1));
      if ((i + 1) % kEventsPerTick == 0) {
        model.UpdatePopupEventsInfo();
        const double now = ResidentMiB();
        if (now > peak) peak = now;
      }
    }
    model.UpdatePopupEventsInfo();
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    after = ResidentMiB();
    kept = model.totalNumberOfEvents();
    model.CleanPopupModel();
    cleared = ResidentMiB();
    // What the allocator keeps for reuse rather than the model.
    malloc_trim(0);
    trimmed = ResidentMiB();
  }

  // The same entries all held, as a list without a bound holds them.
  double unboundedBefore = ResidentMiB(), unboundedHeld = 0, unboundedFreed = 0;
  {
    std::vector<vul::gui::EventDescription> all;
    for (long i = 0; i < events; ++i) {
      vul::gui::EventFieldsInfo lines;
      vul::gui::PopupEventsModel::AddMandatoryFieldsInfo(ThreatEvent(i + 1), {Field::DetectType, Field::DetectName},
                                                       lines);
      vul::gui::PopupEventsModel::AddOptionalFieldsInfo(ThreatEvent(i + 1), {Field::FileName}, lines);
      all.push_back(vul::gui::PopupEventsModel::MakeEventDescription(ThreatEvent(i + 1), lines));
    }
    unboundedHeld = ResidentMiB();
  }
  malloc_trim(0);
  unboundedFreed = ResidentMiB();

  std::printf("threat events through the model: %ld (%.0f per second handled)\n", events, events / seconds);
  std::printf("entries kept: %d (bound %zu)\n", kept, vul::gui::PopupEventsModel::kMaxEntries);
  std::printf("resident MiB: before %.1f, highest during the burst %.1f, after %.1f, after clearing %.1f\n", before,
              peak, after, cleared);
  std::printf("growth held by the model: %.1f MiB at most, %.1f MiB after clearing (%.1f MiB once the allocator "
              "gives its free blocks back)\n",
              peak - before, cleared - before, trimmed - before);
  std::printf("the same %ld entries all held: +%.1f MiB (%.2f KiB an entry); after freeing and trimming %+.1f MiB\n",
              events, unboundedHeld - unboundedBefore, (unboundedHeld - unboundedBefore) * 1024.0 / events,
              unboundedFreed - unboundedBefore);
  return 0;
}
