"""End-to-end test of the storage page: the installed program, the stand-in host library and the
stand-in service with the demo world, under Xvfb, in namespaces of their own
(scripts/stage.sh --world platform/service/worlds/demo.json):

    scripts/stage.sh --world WORLD BUILD_DIR -- python3 tests/e2e/storage_e2e.py StorageTest.test_NAME

A user clicks (xdotool) from the main window to the storage page, marks every stored object with the
group box and restores them; the restores are read from the service's journal, the page from the
captures (they stay in /tmp/stage/out for people to look at)."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from e2e_support import (OUT, Program, Xvfb, image_facts, program_environment, service_control,  # noqa: E402
                         subscribed_receivers, wait_until)
from screen_pixels import PageTest, click, windows_of  # noqa: E402

# The main window stands at the top left of the screen without a window manager (735 x 540, title
# bar 32, the home page's buttons 64 above the bottom); the storage page's list header lies below
# its 44-pixel page header: the group box at the left margin, restore and remove at the right.
MAIN_WINDOW = (0, 0, 735, 540)
STORAGE_BUTTON = (278, 476)
GROUP_BOX = (27, 112)
RESTORE_BUTTON = (547, 112)
REMOVE_BUTTON_AREA = (605, 92, 120, 40)
# The remove button is drawn in inverted colours: filled with the button colour once offered.
FILLED = (0x00, 0x6D, 0x5C)
DEMO_OBJECTS = [1, 2, 3, 4, 5, 6]


class StorageTest(PageTest):

    def calls(self, call):
        return self.journal_after(0, call)

    def remove_offered(self, screen, name):
        boxes = self.capture(screen, name).filled_rectangles(FILLED, REMOVE_BUTTON_AREA, 80)
        return boxes[0] if boxes else None

    # Opened from the main window, the page lists the demo storage; the group box marks every object
    # and the restore button restores them at the service, after which the page is empty.
    def test_objects_marked_and_restored(self):
        with Xvfb() as screen:
            self.program = Program("gui", env=program_environment(screen.display))
            self.program.wait_until_running()
            wait_until(lambda: self.calls("IAppInfoProvider.GetAppInfo"), "the home page's application information",
                       alive=self.program)

            def main_window():
                return any(window[3:] == MAIN_WINDOW[2:] for window in windows_of(screen.display, self.program.pid))
            wait_until(main_window, "the main window on the screen", alive=self.program)
            wait_until(lambda: image_facts(screen.screenshot(os.path.join(OUT, "home.png")))[2] > 16,
                       "the main window drawn", alive=self.program)

            # The page's model subscribes to the storage's events, then lists the storage.
            def opened():
                if "BackupModel" in subscribed_receivers():
                    return True
                click(screen.display, *STORAGE_BUTTON)
                return False
            wait_until(opened, "the storage page's model after a click on the storage button", alive=self.program)
            # The page slides in: it is where a click finds it once two captures are the same.
            self.wait_steady(lambda: self.capture(screen, "storage").rgb, "the storage page at rest")

            # Nothing marked yet: remove is not offered. The group box marks every object.
            def marked():
                if self.remove_offered(screen, "storage-marked"):
                    return True
                click(screen.display, *GROUP_BOX)
                return False
            self.assertIsNone(self.remove_offered(screen, "storage"))
            wait_until(marked, "every object marked after a click on the group box", alive=self.program)

            click(screen.display, *RESTORE_BUTTON)
            restores = wait_until(lambda: (lambda found: found if len(found) == len(DEMO_OBJECTS) else None)(
                self.calls("IVultBackupManager.Restore")), "the restores at the service", alive=self.program)
            self.assertEqual(sorted(call["args"]["id"] for call in restores), DEMO_OBJECTS)
            self.assertEqual({call["result"] for call in restores}, {"0x00000000"})
            self.assertEqual({call["args"]["path"] for call in restores}, {""})
            # The rows go as the service reports them restored: nothing left to offer.
            wait_until(lambda: not service_control("send", '{"cmd": "backup-status"}')["backup"]["objects"],
                       "the storage emptied", alive=self.program)
            wait_until(lambda: self.remove_offered(screen, "storage-restored") is None,
                       "the page without rows", alive=self.program)
            self.capture(screen, "storage-restored")
            self.assertEqual(self.program.stop(), 0, self.program.describe())


if __name__ == "__main__":
    unittest.main(verbosity=2)
