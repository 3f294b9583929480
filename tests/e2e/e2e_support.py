"""Helpers of the end-to-end tests. They run inside the namespaces of scripts/stage.sh, where the
product's fixed paths are private: the staged program in /opt/orvane/mivo, fresh /var/opt/orvane/mivo,
/var/log/orvane, /var/run and /tmp, and the stand-in service on /var/run/bl4control."""

import glob
import json
import os
import signal
import subprocess
import time

PROGRAM = "/opt/orvane/mivo/libexec/mivo-gui"
HOST_LIBRARY = "/opt/orvane/mivo/lib64/libapp_core_legacy.so"
TRACE_ROOT = "/var/log/orvane"
STAGE = os.environ.get("MIVO_STAGE", "/tmp/stage")
OUT = os.path.join(STAGE, "out")
SERVICE_JOURNAL = os.path.join(STAGE, "service-journal.jsonl")
HERE = os.path.dirname(os.path.abspath(__file__))
ASAN_SUPPRESSIONS = os.path.join(HERE, "asan.supp")
LSAN_SUPPRESSIONS = os.path.join(HERE, "lsan.supp")

SCREEN_WIDTH, SCREEN_HEIGHT = 1280, 800

# Bounds on waiting for something that must happen; generous because the sanitizer build is slow.
# They only turn a hang into a failure and are never what a test asserts.
START_BOUND_S = 90
END_BOUND_S = 60


def wait_until(predicate, what, bound_s=START_BOUND_S, alive=None):
    """Polls predicate until it gives a true value, which is returned. Fails when the bound passes,
    or at once when the process alive is given and has ended."""
    deadline = time.monotonic() + bound_s
    while True:
        value = predicate()
        if value:
            return value
        if alive is not None and alive.poll() is not None:
            raise AssertionError(f"{what}: the program ended first with {alive.returncode}\n{alive.describe()}")
        if time.monotonic() > deadline:
            raise AssertionError(f"{what}: not seen within {bound_s} s")
        time.sleep(0.1)


def read_json_lines(path):
    """The complete JSON lines of a journal file; [] while it does not exist."""
    try:
        with open(path, encoding="utf-8") as f:
            text = f.read()
    except FileNotFoundError:
        return []
    return [json.loads(line) for line in text.splitlines(keepends=True) if line.endswith("\n") and line.strip()]


def trace_lines():
    """Every line of the trace files the program wrote below /var/log/orvane."""
    lines = []
    for path in sorted(glob.glob(os.path.join(TRACE_ROOT, "**", "*"), recursive=True)):
        if os.path.isfile(path):
            with open(path, encoding="utf-8", errors="replace") as f:
                lines.extend(f.read().splitlines())
    return lines


class Xvfb:
    """A virtual X screen of SCREEN_WIDTH x SCREEN_HEIGHT. Its root window has the classic weave
    background (-retro), so that a capture of an otherwise empty screen is still not a blank image."""

    def __enter__(self):
        read_end, write_end = os.pipe()
        self.log = open(os.path.join(OUT, "xvfb.log"), "w")
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{SCREEN_WIDTH}x{SCREEN_HEIGHT}x24",
             "-nolisten", "tcp", "-retro"],
            pass_fds=(write_end,), stdout=self.log, stderr=subprocess.STDOUT)
        os.close(write_end)
        with os.fdopen(read_end) as r:
            number = r.readline().strip()
        if not number:
            self.process.kill()
            self.process.wait()
            self.log.close()
            with open(self.log.name, encoding="utf-8", errors="replace") as f:
                raise AssertionError(f"Xvfb did not start:\n{f.read()}")
        self.display = ":" + number
        return self

    def __exit__(self, *exc):
        self.process.terminate()
        self.process.wait()
        self.log.close()

    def screenshot(self, path):
        subprocess.run(["import", "-display", self.display, "-window", "root", path], check=True)
        return path


def image_facts(path):
    """(width, height, number of distinct colours) of an image file."""
    text = subprocess.run(["identify", "-format", "%w %h %k", path], check=True, capture_output=True,
                          text=True).stdout
    width, height, colours = (int(v) for v in text.split())
    return width, height, colours


def program_environment(display=None, host_journal=None, **extra):
    """The program's environment: the caller's, without any display unless one is given, with
    detailed traces, the English locale, the host library's journal and the sanitizer suppressions
    of third-party libraries."""
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY", "VUL_ENABLE_ALL_COMPONENTS_LOGGING",
                 "MIVO_STANDIN_HOST_JOURNAL", "MIVO_STANDIN_HOST_FAIL"):
        env.pop(name, None)
    env["LANG"] = "en_US.UTF-8"
    env["VUL_ENABLE_ALL_COMPONENTS_LOGGING"] = "1"
    if display:
        env["DISPLAY"] = display
    if host_journal:
        env["MIVO_STANDIN_HOST_JOURNAL"] = host_journal
    # The whole program's leaks are checked by the unit and QtTest runs, not here: once the window
    # loads, Mesa's GL driver is unloaded at exit and leaves allocations that LeakSanitizer can neither
    # attribute nor suppress, which would fail these runs at random.
    env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), f"suppressions={ASAN_SUPPRESSIONS}",
                                                 "detect_leaks=0"]))
    env["LSAN_OPTIONS"] = ":".join(filter(None, [env.get("LSAN_OPTIONS"), f"suppressions={LSAN_SUPPRESSIONS}",
                                                 "print_suppressions=0", "detect_leaks=0"]))
    env.update(extra)
    return env


class Program:
    """One run of the installed mivo-gui; its output goes to files in OUT named after the run."""

    def __init__(self, name, args=(), env=None):
        self.name = name
        self.stdout_path = os.path.join(OUT, f"{name}.stdout")
        self.stderr_path = os.path.join(OUT, f"{name}.stderr")
        with open(self.stdout_path, "w") as out, open(self.stderr_path, "w") as err:
            self.process = subprocess.Popen([PROGRAM, *args], env=env if env is not None else program_environment(),
                                            stdin=subprocess.DEVNULL, stdout=out, stderr=err)
        self.pid = self.process.pid
        self.returncode = None

    def poll(self):
        self.returncode = self.process.poll()
        return self.returncode

    def wait(self, bound_s=END_BOUND_S):
        try:
            self.returncode = self.process.wait(bound_s)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise AssertionError(f"{self.name} did not end within {bound_s} s\n{self.describe()}")
        return self.returncode

    def stdout(self):
        with open(self.stdout_path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def stderr(self):
        with open(self.stderr_path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def describe(self):
        return f"--- {self.name} stdout:\n{self.stdout()}--- {self.name} stderr:\n{self.stderr()}"

    def connected_to_service(self):
        """True once the stand-in service has answered this process's role query: the product
        connection has made its first check, which the run sequence makes before the window loads,
        so the signal handlers are in place (a signal that comes before the Qt event loop turns
        waits for it in the handlers' pipe)."""
        return any(entry.get("pid") == self.pid and entry.get("call") == "IProductInfoProvider.GetCurrentUserRole"
                   for entry in read_json_lines(SERVICE_JOURNAL))

    def wait_until_running(self):
        wait_until(self.connected_to_service, f"{self.name}: the role query at the service", alive=self)

    def stop(self, number=signal.SIGTERM):
        """Ends a running program with the signal and returns its exit code."""
        if self.poll() is None:
            self.process.send_signal(number)
        return self.wait()

    def kill(self):
        if self.poll() is None:
            self.process.kill()
            self.process.wait()


def service_control(*args):
    """One command to the stand-in service through its control tool; its JSON answer. Fails when the
    service does not take the command."""
    done = subprocess.run(["mivo-standin-ctl", "--socket", os.environ["MIVO_STANDIN_SOCKET"], *args],
                          capture_output=True, text=True, timeout=END_BOUND_S)
    if done.returncode != 0:
        raise AssertionError(f"mivo-standin-ctl {' '.join(args)}: {done.returncode}\n{done.stdout}{done.stderr}")
    return json.loads(done.stdout)


def subscribed_receivers():
    """The receiver names of the service's subscriptions, sorted."""
    return sorted(entry["name"] for entry in service_control("status")["subscriptions"])
