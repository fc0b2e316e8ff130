#!/usr/bin/env python3
"""The QLXStudio program beside lumora-sim and qlx-sim: a series of three
measured through its window (--unattended-series) with the logs split by
delivery code, and the exchange turned off by a refused folder or a taken
endpoint.

    series_with_lumora_test.py QLXSTUDIO QLX_SIM LUMORA_SIM PROFILE_WRITER
"""
import os
import re
import socket
import sqlite3
import subprocess
import sys
import unittest

from workbench_profile import Profile, ProcessTestCase, wait_for

STUDIO, QLX_SIM, LUMORA_SIM, PROFILE_WRITER = sys.argv[1:5]

CLOSING = "Do you really want to close QLXSTUDIO application?"
WITHOUT_LUMORA = "Lumora is currently not running! Do you want to go on without Lumora?"


def read_lines(path):
    with open(path, encoding="utf-8", newline="") as f:
        text = f.read()
    assert text.endswith("\r\n"), path
    return text[:-2].split("\r\n")


def log_order(name):
    """20240131-142305-Demo.log, then -2, -3 of the same second."""
    match = re.fullmatch(r"(\d{8}-\d{6})-Demo(?:-(\d+))?\.log", name)
    assert match, name
    return match.group(1), int(match.group(2) or 1)


def log_points(lines):
    """The ("0.50", "1.234") pairs of a log's data lines."""
    end = lines.index("")
    return [tuple(line.split("; ")) for line in lines[1:end]]


def log_value(lines, name):
    prefix = "  %s: " % name
    return next(line[len(prefix):].split(" ")[0] for line in lines if line.startswith(prefix))


def transfers(output):
    """Each transfer lumora-sim printed, in order: its key=value entries."""
    found, current = [], None
    for line in output:
        if re.fullmatch(r"transfer \d+", line):
            current = {}
        elif line.startswith("end of transfer"):
            found.append(current)
            current = None
        elif current is not None:
            key, _, value = line.strip().partition("=")
            current[key] = value
    return found


class SeriesWithLumoraTest(ProcessTestCase):
    def setUp(self):
        super().setUp()
        sim = self.start([QLX_SIM], stderr=subprocess.DEVNULL)
        self.pty = sim.stdout.readline().decode().strip()
        self.assertTrue(self.pty, "qlx-sim gave no terminal")
        self.profile = Profile(PROFILE_WRITER, self.dir.name, 3, self.pty)
        self.results = os.path.join(self.dir.name, "results")

    def start_lumora(self, *arguments):
        lumora = self.start([LUMORA_SIM, "--folder", self.profile.exchange, *arguments], stderr=subprocess.DEVNULL)
        self.assertTrue(lumora.stdout.readline().decode().strip(), "lumora-sim gave no endpoint")
        return lumora

    def run_series(self, **environment):
        studio = self.start([STUDIO, "--unattended-series", self.results],
                            self.profile.environment(QLX_SERIAL_PORTS=self.pty, **environment))
        output, _ = studio.communicate(timeout=120)
        self.assertEqual(studio.returncode, 0,
                         output.decode(errors="replace") + "\n".join(self.profile.message_texts()))

    def test_a_series_split_by_delivery_code_reaches_lumora_the_logs_and_the_summary(self):
        log_root = os.path.join(self.dir.name, "log")
        self.profile.add_settings("[SERVICE]\nLogExperiments=1\nLoggingDirectory=%s\nSplitBatches=2\n" % log_root)
        # The name in Lumora differs from "Demo" in case only: no question.
        lumora = self.start_lumora("OBJTIMDEVDET_D__W_CONFIG_NAME=demo", "OBJDET_O_CODE=D17",
                                   "OBJTIMDET_T_CODE=08:15")
        self.run_series()
        lumora.terminate()
        output = [line.decode() for line in lumora.stdout.read().splitlines()]
        lumora.wait()

        # No question on the way: Lumora was heard before "ALL", its
        # configuration matched, and every transfer was taken.
        self.assertEqual(self.profile.message_texts(), [CLOSING])
        requests = [i for i, line in enumerate(output) if line.startswith("request from ")]
        taken = [i for i, line in enumerate(output) if line.startswith("took transfer ")]
        self.assertEqual(len(requests), 1, output)
        self.assertEqual(len(taken), 3, output)
        self.assertLess(requests[0], taken[0], "the parameters are fetched before the series")

        # The three logs in the folder named by the delivery and time codes.
        folder = os.path.join(log_root, "D17", "0815")
        self.assertEqual(os.listdir(log_root), ["D17"])
        self.assertEqual(os.listdir(os.path.join(log_root, "D17")), ["0815"])
        logs = [read_lines(os.path.join(folder, name)) for name in sorted(os.listdir(folder), key=log_order)]
        self.assertEqual(len(logs), 3)

        # Each fruit's transfer carries that fruit's curve and values.
        sent = transfers(output)
        self.assertEqual(len(sent), 3)
        for fruit, (log, transfer) in enumerate(zip(logs, sent), 1):
            raw = [tuple(point.strip('"').split("\t")) for point in transfer["RAW-DATA"].split(";")]
            self.assertEqual(raw, log_points(log), "fruit %d" % fruit)
            self.assertEqual(transfer["CONFIGURATION-NAME"], "Demo")
            self.assertAlmostEqual(float(transfer["MAX-FORCE"]), float(log_value(log, "Max. force")), places=2)

        # The history holds the series once, its fruits in order with the logs' values.
        self.expect_history_series(logs, "D17", "08:15")

        # The summary holds the logs' curves side by side.
        summary = [row.split("\t") for row in read_lines(os.path.join(self.results, "summary.csv"))]
        self.assertEqual(summary[0], ["Deflection /mm", "Force (#1) /kg", "Force (#2) /kg", "Force (#3) /kg"])
        first = log_points(logs[0])
        self.assertEqual(len(summary), 1 + len(first))
        for index, row in enumerate(summary[1:]):
            self.assertEqual(row[0], first[index][0])
            for fruit, log in enumerate(logs):
                points = log_points(log)
                self.assertEqual(row[1 + fruit], points[index][1] if index < len(points) else "")

    def expect_history_series(self, logs, delivery_code, time_code):
        data = os.path.join(self.dir.name, "data")
        self.assertFalse(os.path.exists(os.path.join(data, "history.sqlite.pending")), "fruits left waiting")
        history = sqlite3.connect(os.path.join(data, "history.sqlite"))
        self.addCleanup(history.close)
        series = history.execute("SELECT id, kind, configuration_name, delivery_code, time_code, fruits,"
                                 " driver_version FROM series").fetchall()
        self.assertEqual(len(series), 1, series)
        series_id, kind, name, delivery, time, fruits, driver = series[0]
        self.assertEqual((kind, name, delivery, time, fruits), (0, "Demo", delivery_code, time_code, len(logs)))
        self.assertTrue(driver.startswith("libqlx_dll"), driver)
        kept = history.execute("SELECT r.value, r.decimals FROM measurement m JOIN result r ON r.measurement_id = m.id"
                               " WHERE m.series_id = ? AND r.value_name = 'Max. force' ORDER BY m.idx",
                               (series_id,)).fetchall()
        self.assertEqual(["%.*f" % (decimals, value) for value, decimals in kept],
                         [log_value(log, "Max. force") for log in logs])

    def expect_series_without_lumora(self, warning):
        self.run_series(TMPDIR=self.dir.name)  # the lock of a refused folder lies there
        messages = self.profile.shown_messages()
        self.assertEqual([message["text"] for message in messages], [warning, WITHOUT_LUMORA, CLOSING])
        self.assertEqual((messages[0]["caption"], messages[0]["icon"]), ("QLXStudio", "warning"))
        with open(os.path.join(self.results, "values.tsv"), encoding="utf-8") as f:
            self.assertEqual(len(f.read().splitlines()), 1 + 3)

    def test_a_folder_open_to_others_turns_the_exchange_off(self):
        os.makedirs(self.profile.exchange, mode=0o755)
        os.chmod(self.profile.exchange, 0o755)
        self.expect_series_without_lumora(
            'Data exchange with Lumora is off: "%s" is accessible to other users (mode 0755).' % self.profile.exchange)

    def test_an_endpoint_taken_by_another_program_turns_the_exchange_off(self):
        os.makedirs(self.profile.exchange, mode=0o700)
        squatter = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.addCleanup(squatter.close)
        squatter.bind(os.path.join(self.profile.exchange, "studio"))
        squatter.listen(8)
        self.expect_series_without_lumora(
            'Data exchange with Lumora is off: "%s" cannot hold the workbench\'s endpoint "studio": another program '
            'listens there or the socket cannot be made.' % self.profile.exchange)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
