#!/usr/bin/env python3
"""A plain client without Qt of its own loads the library on a real X screen
and meets the driver's messages as real top-level boxes: a call before
QLXInit2, and the busy question answered "No" and "Yes". Each box is found as
an X window by its caption (xdotool), read through a test hook loaded beside
the library that lists the application's top-level widgets, and answered with
the keyboard; qlx-sim's transcript shows what each answer sent.

    message_boxes_on_screen_test.py LIBRARY QLX_SIM BOX_READER   (run by under-xvfb.sh)
"""
import ctypes
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sim_support import Simulator, bytes_from_pc, report, wait_until, write_record  # noqa: E402


def run(*command):
    return subprocess.run(command, capture_output=True, text=True, timeout=10)


def box_window(caption, seconds=20.0):
    """The X window of the visible top-level window with exactly this caption."""
    pattern = "^" + re.escape(caption) + "$"
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = run("xdotool", "search", "--onlyvisible", "--name", pattern).stdout.split()
        if found:
            return found[-1]
        time.sleep(0.05)
    return None


class BoxAnswerer(threading.Thread):
    """Waits for the box, reads it and presses a key on it, while the client's
    call waits inside the box's event loop."""

    def __init__(self, reader, caption, key):
        super().__init__(daemon=True)
        self.reader, self.caption, self.key, self.seen = reader, caption, key, None

    def run(self):
        window = box_window(self.caption)
        if not window:
            return
        buffer = ctypes.create_string_buffer(4096)
        length = self.reader.qlxTestVisibleMessageBox(buffer, len(buffer))
        caption, text, buttons = (buffer.raw[:length].decode() + "\x1e\x1e").split("\x1e")[:3]
        self.seen = (caption, text, buttons.split("\x1f"))
        run("xdotool", "windowfocus", "--sync", window)
        run("xdotool", "key", "--clearmodifiers", self.key)


def main():
    library_path, sim_path, reader_path = sys.argv[1], sys.argv[2], sys.argv[3]
    if not shutil.which("xdotool"):
        print("xdotool is not installed (scripts/deps.sh installs it)")
        return 77
    os.environ.pop("QLX_MESSAGE_LOG", None)  # the library's own boxes
    work = tempfile.mkdtemp()
    failures = []
    qlx = ctypes.CDLL(library_path)
    reader = ctypes.CDLL(reader_path)

    # A call before QLXInit2: the library makes its application object for the box.
    answerer = BoxAnswerer(reader, "Call sequence error", "Return")
    answerer.start()
    qlx.QLXDoFirmnessReading()
    answerer.join(30)
    expected = ("Call sequence error", "Can not call QLXDoFirmnessReading() before a call to QLXInit()", ["OK"])
    if answerer.seen != expected:
        failures.append(f"before QLXInit2: {answerer.seen!r}, expected {expected!r}")

    busy_text = ("The QLX could not execute the requested command,\rbecause it is busy with a test cycle. "
                 "\r\rDo you want to cancel the current test?")
    for answer, key, sent_after_reading in (("No", "Escape", b""), ("Yes", "Return", b"o")):
        transcript = os.path.join(work, f"transcript-{answer}.txt")
        sim = Simulator(sim_path, ["--fault", "busy=1", "--transcript", transcript])
        try:
            write_record(work, sim.pty)
            os.environ["QLX_SERIAL_PORTS"] = sim.pty
            qlx.QLXInit2(work.encode())
            # The settings read's last step ("A", then "?I") done, so the wire is quiet.
            if not wait_until(lambda: (qlx.QLXStatus(), bytes_from_pc(transcript).endswith(b"A?I"))[1]):
                raise SystemExit("the instrument did not respond")
            answerer = BoxAnswerer(reader, "Warning: QLX busy", key)
            answerer.start()
            qlx.QLXDoFirmnessReading()  # refused: the busy reply brings the question
            # The polling call that decodes the reply stays in the box until it is answered.
            if not wait_until(lambda: (qlx.QLXBitStatus(1), not answerer.is_alive())[1], 30):
                failures.append(f"{answer}: the busy question never came")
                continue
            seen = answerer.seen
            if not seen or seen[0] != "Warning: QLX busy" or seen[1] != busy_text or seen[2] != ["Yes", "No"]:
                failures.append(f"{answer}: the box read {seen!r}")
            # A marker behind the answer: what the answer sent lies between "r" and it.
            # (The client polls meanwhile, as it must for the driver's events to run.)
            qlx.QLXSetMeasureSpeed(12)
            if not wait_until(lambda: (qlx.QLXStatus(), bytes_from_pc(transcript).endswith(b"o12n"))[1]):
                failures.append(f"{answer}: the marker never arrived: {bytes_from_pc(transcript)!r}")
                continue
            wire = bytes_from_pc(transcript)
            between = wire[wire.rindex(b"r") + 1:-len(b"o12n")]
            if between != sent_after_reading:
                failures.append(f"{answer}: sent {between!r} after the reading, expected {sent_after_reading!r}")
        finally:
            if qlx.QLXStatus() != -1:
                qlx.QLXQuit()
            sim.stop()

    return report(failures, 3)


if __name__ == "__main__":
    sys.exit(main())
