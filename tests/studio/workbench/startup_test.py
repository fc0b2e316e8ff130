#!/usr/bin/env python3
"""Start-up of the QLXStudio program: one instance per user, the driver
library's state told by name, and the installed program finding the
installed runtime library.

    startup_test.py QLXSTUDIO INCOMPLETE_LIBRARY QLX_SIM PROFILE_WRITER BUILD_DIR
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from workbench_profile import Profile, ProcessTestCase, wait_for

STUDIO, INCOMPLETE, QLX_SIM, PROFILE_WRITER, BUILD_DIR = sys.argv[1:6]
OTHER_USER = "qlx-test-other"


def other_user_id():
    """A second local user for the test (root only): made with useradd where the
    machine allows it, else a uid that no user has, for files made with chown."""
    try:
        subprocess.run(["id", "-u", OTHER_USER], check=True, capture_output=True)
    except subprocess.CalledProcessError:
        subprocess.run(["useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin", OTHER_USER],
                       capture_output=True)
    except FileNotFoundError:
        return 54321
    result = subprocess.run(["id", "-u", OTHER_USER], capture_output=True, text=True)
    return int(result.stdout) if result.returncode == 0 else 54321


def as_user(uid, action):
    """Runs the action in a child process with the other user's ids."""
    child = os.fork()
    if child == 0:
        status = 1
        try:
            os.setgid(uid)
            os.setuid(uid)
            action()
            status = 0
        finally:
            os._exit(status)
    _, status = os.waitpid(child, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        raise AssertionError("the other user could not make the files")


def lock_holder(path):
    """The process id a single-instance lock file names (its first line), None while there is none."""
    try:
        with open(path, encoding="utf-8", errors="replace") as lock:
            first = lock.readline().strip()
    except OSError:
        return None
    return int(first) if first.isdigit() else None


class StartupTest(ProcessTestCase):
    def setUp(self):
        super().setUp()
        self.profile = Profile(PROFILE_WRITER, self.dir.name)

    def start(self, program, *arguments, **environment):
        return super().start([program, *arguments], self.profile.environment(**environment))

    def run_to_end(self, program, *arguments):
        process = self.start(program, *arguments)
        output, _ = process.communicate(timeout=60)
        return process.returncode, output.decode(errors="replace")

    def test_a_second_instance_is_refused_and_a_dead_ones_lock_taken_over(self):
        first = self.start(STUDIO)
        lock = os.path.join(self.profile.exchange, "QLXSTUDIO.lock")
        self.assertTrue(wait_for(lambda: os.path.exists(lock)), "the first instance took no lock")
        status, output = self.run_to_end(STUDIO)
        self.assertEqual(status, 1, output)
        self.assertEqual(self.profile.message_texts(), ["QLXStudio application is already running!"])
        self.assertIsNone(first.poll(), "the first instance keeps running")
        first.kill()
        first.wait()
        third = self.start(STUDIO)
        self.assertTrue(wait_for(lambda: lock_holder(lock) == third.pid),
                        "the lock of the killed instance was taken over")
        self.assertIsNone(third.poll(), "the third instance runs")
        self.assertEqual(len(self.profile.message_texts()), 1)

    def test_another_users_planted_folder_and_lock_stop_no_start(self):
        if os.geteuid() != 0:
            self.skipTest("making files of another user needs root")
        other = other_user_id()
        # A temporary folder like /tmp: everybody may create entries, only the owner remove them.
        tmp = tempfile.mkdtemp(prefix="qlx-shared-tmp-")
        self.addCleanup(shutil.rmtree, tmp, True)
        os.chmod(tmp, 0o1777)
        uid = os.geteuid()
        planted_folder = os.path.join(tmp, f"qlxstudio-{uid}")
        planted_lock = os.path.join(tmp, f"QLXSTUDIO-{uid}.lock")
        as_user(other, lambda: (os.mkdir(planted_folder, 0o755), open(planted_lock, "w").close()))
        self.assertEqual(os.stat(planted_lock).st_uid, other)

        environment = self.profile.environment(TMPDIR=tmp)
        for variable in ("XDG_RUNTIME_DIR", "QLX_EXCHANGE_DIR", "XDG_STATE_HOME"):
            environment.pop(variable, None)
        first = super().start([STUDIO], environment)
        lock = os.path.join(self.profile.root, ".local", "state", "qlxstudio", "QLXSTUDIO.lock")
        self.assertTrue(wait_for(lambda: os.path.exists(lock)), "the lock lives in the user's own state folder")
        warning = f'Data exchange with Lumora is off: "{planted_folder}" is not owned by you.'
        self.assertTrue(wait_for(lambda: self.profile.message_texts() == [warning]), self.profile.message_texts())
        self.assertIsNone(first.poll(), "the workbench started")
        self.assertEqual(os.stat(os.path.dirname(lock)).st_mode & 0o777, 0o700)
        # The lock there still keeps a second instance out.
        second = super().start([STUDIO], environment)
        second.communicate(timeout=60)
        self.assertEqual(second.returncode, 1)
        self.assertEqual(self.profile.message_texts()[-1], "QLXStudio application is already running!")
        first.kill()
        first.wait()

        # Without a folder of the user's own the start is refused, and the message says why.
        foreign_state = os.path.join(self.dir.name, "foreign-state")
        os.makedirs(os.path.join(foreign_state, "qlxstudio"), 0o700)
        os.chown(os.path.join(foreign_state, "qlxstudio"), other, other)
        refused = super().start([STUDIO], dict(environment, XDG_STATE_HOME=foreign_state))
        refused.communicate(timeout=60)
        self.assertEqual(refused.returncode, 1)
        self.assertEqual(self.profile.message_texts()[-1],
                         "QLXStudio cannot start: there is no folder that only you can write for its single-instance "
                         f'lock.\r\n\r\n"{planted_folder}" is not owned by you.\r\n'
                         f'"{foreign_state}/qlxstudio" is not owned by you.')

    def test_help_and_version_end_before_any_folder_display_or_library_is_touched(self):
        home = os.path.join(self.dir.name, "empty-home")
        os.makedirs(home)
        environment = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                           XDG_RUNTIME_DIR=os.path.join(home, "run"), TMPDIR=os.path.join(home, "tmp"))
        for variable in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QLX_EXCHANGE_DIR", "QLX_MESSAGE_LOG"):
            environment.pop(variable, None)
        cases = [
            (["--help"], 0, "Usage: QLXStudio", ""),
            (["-DEBUGMODE", "--version"], 0, "QLXStudio ", ""),
            (["--bogus"], 2, "", "QLXStudio: unknown option \"--bogus\".\n\nUsage: QLXStudio"),
            (["--unattended-series"], 2, "", "QLXStudio: --unattended-series needs a folder."),
        ]
        for arguments, status, stdout_start, stderr_start in cases:
            with self.subTest(arguments=arguments):
                result = subprocess.run([STUDIO, *arguments], env=environment, capture_output=True, timeout=30)
                out, err = result.stdout.decode(), result.stderr.decode()
                self.assertEqual(result.returncode, status, out + err)
                self.assertTrue(out.startswith(stdout_start), out)
                self.assertTrue(err.startswith(stderr_start), err)
                if status == 2:
                    self.assertEqual(out, "")
                    self.assertIn("--unattended-series <folder>", err)
                self.assertEqual(os.listdir(home), [], "nothing was created in the home folder")
        version = subprocess.run([STUDIO, "--version"], env=environment, capture_output=True, timeout=30)
        self.assertRegex(version.stdout.decode(), r"^QLXStudio \d+\.\d+\.\d+\.\d+\n$")

    def library_refusal(self, library):
        folder = os.path.join(self.dir.name, "program")
        os.makedirs(folder)
        shutil.copy(STUDIO, folder)
        if library:
            shutil.copy(library, os.path.join(folder, "libqlx_dll.so"))
        return self.run_to_end(os.path.join(folder, os.path.basename(STUDIO)))

    def test_a_missing_library_is_named(self):
        if b"libqlx_dll.so.1 " in subprocess.run(["ldconfig", "-p"], capture_output=True).stdout:
            self.skipTest("the driver library is installed on this machine")
        status, output = self.library_refusal(None)
        self.assertEqual(status, 1, output)
        self.assertEqual(self.profile.message_texts(),
                         ['QLX library "libqlx_dll.so" missing!\r\n\r\nClosing application.'])

    def test_a_library_lacking_an_export_is_incompatible(self):
        status, output = self.library_refusal(INCOMPLETE)
        self.assertEqual(status, 1, output)
        self.assertEqual(self.profile.message_texts(),
                         ['QLX library "libqlx_dll.so" incompatible!\r\n\r\nClosing application.'])

    def test_the_installed_program_finds_the_installed_runtime_library_and_measures(self):
        prefix = os.path.join(self.dir.name, "prefix")
        subprocess.run(["cmake", "--install", BUILD_DIR, "--prefix", prefix],
                       check=True, stdout=subprocess.DEVNULL)
        program = os.path.join(prefix, "bin", "QLXStudio")
        # Without the development link, as a runtime package leaves it.
        links = glob.glob(os.path.join(prefix, "lib*", "**", "libqlx_dll.so"), recursive=True)
        self.assertEqual(len(links), 1, links)
        os.remove(links[0])
        self.assertTrue(os.path.exists(os.path.join(os.path.dirname(links[0]), "libqlx_dll.so.1")))
        self.assertFalse(os.path.exists(os.path.join(prefix, "bin", "libqlx_dll.so")))

        sim = super().start([QLX_SIM], stderr=subprocess.DEVNULL)
        pty = sim.stdout.readline().decode().strip()
        self.profile = Profile(PROFILE_WRITER, self.profile.root, 3, pty)
        results = os.path.join(self.dir.name, "results")
        process = self.start(program, "--unattended-series", results, QLX_SERIAL_PORTS=pty)
        output, _ = process.communicate(timeout=90)
        self.assertEqual(process.returncode, 0, output.decode(errors="replace") + "\n".join(self.profile.message_texts()))
        with open(os.path.join(results, "values.tsv"), encoding="utf-8") as f:
            rows = f.read().splitlines()
        self.assertEqual(len(rows), 1 + 3)
        self.assertTrue(rows[0].startswith("Fruit\tMax. force [kg]"), rows[0])
        self.assertTrue(os.path.getsize(os.path.join(results, "main-window.png")) > 1000)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
