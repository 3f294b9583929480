"""Checks of the run and staging commands as a developer starts them, from outside any stage:

    python3 tests/e2e/scripts_e2e.py BUILD_DIR ScriptsTest.test_NAME

BUILD_DIR is a configured and built tree (its install rules are what the stage lays out)."""

import os
import subprocess
import sys
import tempfile
import unittest

REPO = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
BUILD = None


def without_display(env):
    env = dict(env)
    for name in ("DISPLAY", "WAYLAND_DISPLAY"):
        env.pop(name, None)
    return env


class ScriptsTest(unittest.TestCase):

    def test_keep_running_without_a_display_is_refused(self):
        # Refused before anything is installed or built: there would be no window to see or quit.
        run = subprocess.run([os.path.join(REPO, "scripts", "run.sh"), "--keep-running"],
                             env=without_display(os.environ), stdin=subprocess.DEVNULL,
                             capture_output=True, text=True, timeout=60)
        self.assertEqual(run.returncode, 2, run.stdout + run.stderr)
        self.assertIn("--keep-running needs your display", run.stderr)
        self.assertNotIn("Xvfb", run.stdout)

    def test_host_display_gets_a_runtime_folder_of_the_stage(self):
        # The host's runtime folder as a session may leave it: not the staged user's to write in.
        with tempfile.TemporaryDirectory() as host_runtime:
            os.chmod(host_runtime, 0o755)
            env = dict(os.environ, XDG_RUNTIME_DIR=host_runtime, WAYLAND_DISPLAY="wayland-7")
            env.pop("DISPLAY", None)
            probe = ('printf "%s\\n" "$XDG_RUNTIME_DIR" "$WAYLAND_DISPLAY"; '
                     'stat -c "%a %u" "$XDG_RUNTIME_DIR"; id -u')
            run = subprocess.run([os.path.join(REPO, "scripts", "stage.sh"), "--host-display", "--no-service",
                                  BUILD, "--", "sh", "-c", probe],
                                 env=env, stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=240)
            if run.returncode == 77:
                self.skipTest("the system does not allow the namespaces: " + run.stderr)
            self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
            lines = run.stdout.splitlines()[-4:] + [""] * 4
            self.assertEqual(lines[0], "/tmp/stage/runtime", run.stdout + run.stderr)
            self.assertEqual(lines[2], f"700 {lines[3]}", run.stdout + run.stderr)
            # The host's display is still found, by its full path.
            self.assertEqual(lines[1], os.path.join(host_runtime, "wayland-7"))
            # Nothing was made in the host's folder.
            self.assertEqual(os.listdir(host_runtime), [])


if __name__ == "__main__":
    BUILD = os.path.abspath(sys.argv.pop(1))
    unittest.main()
