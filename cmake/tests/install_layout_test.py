"""The install rules lay out the shared parents of the per-user trace and crash-dump folders so that
every user can make a folder of their own in them, and no user can take another's away; and they
put the cloud network's statement, readable by everybody, in every interface language.

    install_layout_test.py BUILD_DIR

Installs BUILD_DIR into a fresh temporary folder and checks the layout. Run as root, it also makes
the folders of two users in the installed parents, each as that user. The install goes to a folder
of its own (mode 0755, below the temporary folder), not into the build tree: those users must reach
it, and the build tree may sit in a folder that only its owner can enter (a clone in root's home)."""

import os
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

BUILD = sys.argv[1]
SHARED_PARENTS = ["var/log/orvane/mivo-user", "var/opt/orvane/mivo/common/dumps-user"]


def make_folder_as(uid, path):
    """Creates path (mode 0700) in a child process running as uid; the child's exit code."""
    child = os.fork()
    if child == 0:
        code = 1
        try:
            os.setgid(uid)
            os.setuid(uid)
            os.umask(0o077)
            os.mkdir(path, 0o700)
            code = 0
        finally:
            os._exit(code)
    _, status = os.waitpid(child, 0)
    return os.waitstatus_to_exitcode(status)


class InstallLayoutTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="mivo-install-layout-")
        os.chmod(cls.work, 0o755)
        subprocess.run(["cmake", "--install", BUILD, "--prefix", cls.work], check=True, stdout=subprocess.DEVNULL)

    def test_shared_parents_are_world_writable_and_sticky(self):
        for parent in SHARED_PARENTS:
            status = os.lstat(os.path.join(self.work, parent))
            self.assertTrue(stat.S_ISDIR(status.st_mode), parent)
            self.assertEqual(stat.S_IMODE(status.st_mode), 0o1777, parent)

    def test_the_statement_in_every_interface_language(self):
        for language in ("en", "ru"):
            path = os.path.join(self.work, "opt/orvane/mivo/doc", "tav_license." + language)
            self.assertEqual(stat.S_IMODE(os.lstat(path).st_mode), 0o644, path)
            with open(path, encoding="utf-8") as f:
                self.assertIn("TAV", f.read(), path)

    @unittest.skipUnless(os.geteuid() == 0, "needs root to act as two users")
    def test_two_users_make_their_own_folders(self):
        for parent in SHARED_PARENTS:
            for uid in (4301, 4302):
                folder = os.path.join(self.work, parent, str(uid))
                self.assertEqual(make_folder_as(uid, folder), 0, folder)
                self.assertEqual(os.lstat(folder).st_uid, uid)
            # The sticky bit: one user cannot remove the other's folder.
            child = os.fork()
            if child == 0:
                code = 1
                try:
                    os.setgid(4302)
                    os.setuid(4302)
                    os.rmdir(os.path.join(self.work, parent, "4301"))
                except PermissionError:
                    code = 0
                finally:
                    os._exit(code)
            _, status = os.waitpid(child, 0)
            self.assertEqual(os.waitstatus_to_exitcode(status), 0, parent)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
