// What mivo-gui costs to start and to keep on the screen, against a minimal Qt Quick program of this
// benchmark's own (minimal_quick.qml) on the same X server:
//   - start to first frame: from starting the program to the first frame that drew a scene, as Qt's
//     scene-graph timing lines on standard error show it (QSG_RENDER_TIMING): the first "Frame
//     rendered" after a "time in renderer" line; frames of windows that draw nothing yet do not
//     count;
//   - idle CPU: the CPU time of the whole process (every thread) while nothing changes, once the
//     start is over, in seconds of CPU a minute: the minimal window; the minimal window running the
//     main window's repaint timer (what the timer costs a window of a few items); mivo-gui's window
//     shown, as the X server leaves it (not active: the repaint timer fires every 100 ms) and with
//     the input focus given to it (active: every 1000 ms); and mivo-gui started hidden
//     ("--tray-only"). The repaint timer and the 1000 ms checks are the shell's own timers. What
//     the repaint timer costs mivo-gui follows from the two shown runs (ten ticks a second against
//     one: 10/9 of the difference), what the checks cost is what the hidden program costs; the
//     shown window is allowed twice the minimal window's cost plus those two.
// The runs of a round follow each other in an order that turns by one every round, and each ratio
// is the median of the rounds' own ratios.
//
// It runs inside the staging namespaces, where the installed program and the stand-in service are
// (scripts/stage.sh), with Xvfb on PATH:
//   scripts/stage.sh BUILD -- BUILD/gui/bench/mivo_startup_bench [--rounds N] [--idle-seconds N]
//                                                                [--settle-seconds N]
// Use a build without sanitizers (scripts/bench.sh makes one and runs every benchmark). The input
// focus is given with xdotool.
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "gui/bench/bench_process.h"
#include "platform/service/bench/bench_options.h"
#include "platform/service/bench/paired_figures.h"
#include "platform/service/bench/process_figures.h"

namespace {

using mivo::bench::BenchProcess;
using mivo::bench::PairedFigure;
using Clock = BenchProcess::Clock;

constexpr char kProgram[] = "/opt/orvane/mivo/libexec/mivo-gui";
constexpr auto kStartBound = std::chrono::seconds(30);

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "start-up bench: %s\n", what.c_str());
  std::exit(1);
}

// The environment of every run: the display and the locale, nothing else of the caller's that could
// change what a program does (traces stay off, as for a user who did not ask for them).
std::vector<std::string> Environment(const std::string& display, bool renderTiming) {
  std::vector<std::string> env{"DISPLAY=" + display, "LANG=en_US.UTF-8", "QML_DISABLE_DISK_CACHE=1"};
  for (const char* name : {"PATH", "HOME", "USER", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "XDG_CONFIG_HOME",
                           "XDG_DATA_HOME", "XDG_STATE_HOME"})
    if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
  if (renderTiming) env.push_back("QSG_RENDER_TIMING=1");
  return env;
}

// A virtual screen for all runs; its number comes back on its standard error (-displayfd 2).
class Screen {
 public:
  Screen() {
    m_server = std::make_unique<BenchProcess>(
        std::vector<std::string>{"Xvfb", "-displayfd", "2", "-screen", "0", "1280x800x24", "-nolisten", "tcp"},
        std::vector<std::string>{"PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin")});
    std::string number;
    const auto seen = m_server->WaitForLine(
        [&](const std::string& line) {
          if (line.empty() || line.find_first_not_of("0123456789") != std::string::npos) return false;
          number = line;
          return true;
        },
        kStartBound);
    if (!seen) Fail("Xvfb did not start");
    m_display = ":" + number;
  }
  ~Screen() { m_server->Stop(); }
  const std::string& Display() const { return m_display; }
  pid_t Pid() const { return m_server->Pid(); }

 private:
  std::unique_ptr<BenchProcess> m_server;
  std::string m_display;
};

struct Program {
  const char* name;
  std::vector<std::string> argv;
};

// Milliseconds from the start to the first frame that drew a scene; the program is ended after it.
// A start that draws nothing is tried once more (a busy machine can lose one); a second one ends
// the benchmark with what the program wrote.
double FirstFrameMs(const Program& program, const Screen& screen) {
  std::vector<std::string> seen;
  int status = 0;
  for (int attempt = 0; attempt < 2; ++attempt) {
    BenchProcess process(program.argv, Environment(screen.Display(), true));
    bool rendered = false;
    seen.clear();
    const auto frame = process.WaitForLine(
        [&](const std::string& line) {
          seen.push_back(line);
          if (line.find("qt.scenegraph.time.renderer: time in renderer") != std::string::npos) rendered = true;
          return rendered && line.find("qt.scenegraph.time.renderloop: Frame rendered") != std::string::npos;
        },
        kStartBound);
    status = process.Stop();
    if (frame) return std::chrono::duration<double, std::milli>(*frame - process.Started()).count();
  }
  std::string what = std::string(program.name) + " drew no frame (wait status " + std::to_string(status) + "); it wrote:";
  for (std::size_t i = seen.size() > 20 ? seen.size() - 20 : 0; i < seen.size(); ++i) what += "\n  " + seen[i];
  Fail(what);
}

struct Idle {
  double program = 0;  // seconds of CPU a minute
  double server = 0;   // the X server's, for the same time
};

// Gives the input focus to the shown windows of process pid (without a window manager that makes
// the window active).
void FocusWindowsOf(pid_t pid, const Screen& screen) {
  const std::string search =
      "DISPLAY=" + screen.Display() + " xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null";
  FILE* out = ::popen(search.c_str(), "r");
  if (!out) Fail("cannot run xdotool");
  std::vector<std::string> windows;
  char line[64];
  while (std::fgets(line, sizeof line, out)) windows.emplace_back(std::to_string(std::atol(line)));
  ::pclose(out);
  if (windows.empty()) Fail("no shown window to give the focus to (is xdotool installed?)");
  for (const std::string& id : windows) {
    const std::string focus = "DISPLAY=" + screen.Display() + " xdotool windowfocus --sync " + id;
    if (std::system(focus.c_str()) != 0) Fail("xdotool could not give the focus");
  }
}

// The CPU a minute of a program left alone for `seconds` after `settle` seconds from its start
// (with its windows given the input focus half way through the settling when focus is true).
Idle IdleCpu(const Program& program, const Screen& screen, long settle, long seconds, bool focus = false) {
  BenchProcess process(program.argv, Environment(screen.Display(), false));
  auto pause = [&](Clock::duration length) {
    // Whatever it writes is read, so that it never waits on a full pipe.
    const Clock::time_point end = Clock::now() + length;
    while (Clock::now() < end) {
      process.Drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  };
  if (focus) {
    pause(std::chrono::milliseconds(settle * 500));
    FocusWindowsOf(process.Pid(), screen);
    pause(std::chrono::milliseconds(settle * 500));
  } else {
    pause(std::chrono::seconds(settle));
  }
  const std::int64_t cpu0 = mivo::bench::ProcessCpuNs(process.Pid()), x0 = mivo::bench::ProcessCpuNs(screen.Pid());
  const Clock::time_point t0 = Clock::now();
  pause(std::chrono::seconds(seconds));
  const std::int64_t cpu1 = mivo::bench::ProcessCpuNs(process.Pid()), x1 = mivo::bench::ProcessCpuNs(screen.Pid());
  const double minutes = std::chrono::duration<double>(Clock::now() - t0).count() / 60;
  if (cpu0 < 0 || cpu1 < 0) Fail(std::string(program.name) + " ended during its idle time");
  process.Stop();
  return {static_cast<double>(cpu1 - cpu0) / 1e9 / minutes, static_cast<double>(x1 - x0) / 1e9 / minutes};
}

// Runs the steps of a round in the order that starts at `round` (mod the count).
void RunRotated(int round, const std::vector<std::function<void()>>& steps) {
  for (std::size_t i = 0; i < steps.size(); ++i) steps[(round + i) % steps.size()]();
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = static_cast<int>(mivo::bench::PositiveOption(argc, argv, "--rounds", 5));
  const long idleSeconds = mivo::bench::PositiveOption(argc, argv, "--idle-seconds", 5);
  const long settleSeconds = mivo::bench::PositiveOption(argc, argv, "--settle-seconds", 3);
  if (::access(kProgram, X_OK) != 0) Fail(std::string(kProgram) + " is not there: run this inside scripts/stage.sh");

  const Program minimal{"the minimal program", {MIVO_BENCH_MINIMAL_QUICK}};
  const Program minimalRepainting{"the minimal program with the repaint timer",
                                  {MIVO_BENCH_MINIMAL_QUICK, "--repaint-timer"}};
  const Program shown{"mivo-gui", {kProgram}};
  const Program hidden{"mivo-gui --tray-only", {kProgram, "--tray-only"}};

  std::printf("mivo-gui against a minimal Qt Quick program under Xvfb, %d rounds; load average %s\n", rounds,
              mivo::bench::LoadAverage().c_str());
  std::fflush(stdout);
  Screen screen;
  // One unmeasured start of each first: the file caches hold the libraries afterwards.
  FirstFrameMs(minimal, screen);
  FirstFrameMs(shown, screen);

  PairedFigure firstFrame, idleAllowed;
  std::vector<double> idleMinimal, idleRepainting, idleMivo, idleActive, idleHidden, repaintCost, serverMinimal,
      serverMivo;
  for (int round = 0; round < rounds; ++round) {
    double minimalMs = 0, mivoMs = 0;
    RunRotated(round,
               {[&] { minimalMs = FirstFrameMs(minimal, screen); }, [&] { mivoMs = FirstFrameMs(shown, screen); }});
    firstFrame.Add(minimalMs, mivoMs);

    Idle a, b, c, d, e;
    RunRotated(round, {[&] { a = IdleCpu(minimal, screen, settleSeconds, idleSeconds); },
                       [&] { b = IdleCpu(minimalRepainting, screen, settleSeconds, idleSeconds); },
                       [&] { c = IdleCpu(shown, screen, settleSeconds, idleSeconds); },
                       [&] { d = IdleCpu(shown, screen, settleSeconds, idleSeconds, true); },
                       [&] { e = IdleCpu(hidden, screen, settleSeconds, idleSeconds); }});
    idleMinimal.push_back(a.program);
    idleRepainting.push_back(b.program);
    idleMivo.push_back(c.program);
    idleActive.push_back(d.program);
    idleHidden.push_back(e.program);
    serverMinimal.push_back(a.server);
    serverMivo.push_back(c.server);
    const double repaint = std::max(0.0, c.program - d.program) * 10 / 9;
    repaintCost.push_back(repaint);
    idleAllowed.Add(2 * a.program + repaint + e.program, c.program);
    std::printf("  round %d: first frame %.0f / %.0f ms; idle %.3f, %.3f, %.3f, %.3f, %.3f s a minute\n", round + 1,
                minimalMs, mivoMs, a.program, b.program, c.program, d.program, e.program);
    std::fflush(stdout);
  }

  const auto median = [](const std::vector<double>& v) { return mivo::bench::SpreadOf(v).median; };
  std::printf("\nstart to first frame (medians): minimal program %.0f ms, mivo-gui %.0f ms\n",
              firstFrame.Baseline().median, firstFrame.Measured().median);
  std::printf("  mivo-gui / minimal: %s\n", mivo::bench::FormatRatioAgainst(firstFrame.Ratio(), 1.5).c_str());
  std::printf("\nidle CPU, seconds of CPU a minute (medians; the X server's beside it):\n");
  std::printf("  minimal program, shown                          %6.3f  (X server %.3f)\n", median(idleMinimal),
              median(serverMinimal));
  std::printf("  minimal program, shown, with the repaint timer  %6.3f\n", median(idleRepainting));
  std::printf("  mivo-gui, shown, not active                     %6.3f  (X server %.3f)\n", median(idleMivo),
              median(serverMivo));
  std::printf("  mivo-gui, shown, active                         %6.3f\n", median(idleActive));
  std::printf("  mivo-gui, hidden (--tray-only)                  %6.3f\n", median(idleHidden));
  std::printf("  the repaint timer's share of mivo-gui shown     %6.3f\n", median(repaintCost));
  std::printf("  mivo-gui shown less its repaint timer and the hidden cost  %6.3f (the minimal program: %.3f)\n",
              median(idleMivo) - median(repaintCost) - median(idleHidden), median(idleMinimal));
  std::printf("  mivo-gui shown / (2 x minimal + its repaint timer + hidden): %s\n",
              mivo::bench::FormatRatioAgainst(idleAllowed.Ratio(), 1.0).c_str());
  std::printf("load average at the end %s\n", mivo::bench::LoadAverage().c_str());
  return 0;
}
