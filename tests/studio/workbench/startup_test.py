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
import time
import unittest

from workbench_profile import Profile, ProcessTestCase, wait_for

STUDIO, INCOMPLETE, QLX_SIM, PROFILE_WRITER, BUILD_DIR = sys.argv[1:6]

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
        time.sleep(1.5)
        self.assertIsNone(third.poll(), "the lock of the killed instance was taken over")
        self.assertEqual(len(self.profile.message_texts()), 1)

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
