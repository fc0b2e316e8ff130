#!/usr/bin/env python3
"""A Python ctypes client draws the running curve: it polls the status as
any client does and, between polls, takes the new samples of the reading in
steps. Every sample arrives once and in order, the line's slope is the
fruit's, and the finished curve's maximum is among the running samples.

    live_curve_ctypes_test.py LIBRARY QLX_SIM
"""
import ctypes
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sim_support import Simulator, linear_fruit_csv, wait_until, write_record  # noqa: E402


def main():
    library_path, sim_path = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp()
    csv = os.path.join(work, "fruit.csv")
    linear_fruit_csv(csv)
    # At the real baud rate the samples arrive over about a second.
    sim = Simulator(sim_path, ["--csv", csv, "--pacing", "9600"])
    failures = []
    try:
        write_record(work, sim.pty)
        os.environ["QLX_SERIAL_PORTS"] = sim.pty
        os.environ["QLX_MESSAGE_LOG"] = os.path.join(work, "messages.jsonl")
        qlx = ctypes.CDLL(library_path)
        qlx.QLXReadMaxFirmness.restype = ctypes.c_float
        qlx.QLXLiveSampleCount.argtypes = [ctypes.POINTER(ctypes.c_int32)]
        qlx.QLXGetLiveSamples.argtypes = [ctypes.c_int32, ctypes.c_int32, ctypes.POINTER(ctypes.c_float),
                                          ctypes.POINTER(ctypes.c_float), ctypes.c_int32]

        qlx.QLXInit2(work.encode())
        if not wait_until(lambda: qlx.QLXBitStatus(7) == 1):
            raise SystemExit("the instrument did not respond")
        before = ctypes.c_int32()
        qlx.QLXLiveSampleCount(ctypes.byref(before))

        qlx.QLXDoFirmnessReading()
        step = 16
        x = (ctypes.c_float * step)()
        y = (ctypes.c_float * step)()
        sequence, taken, reads_while_running = before.value, [], 0
        while True:
            ready = qlx.QLXBitStatus(1) == 1
            n = qlx.QLXGetLiveSamples(sequence, len(taken), x, y, step)
            if n == -2:
                current = ctypes.c_int32()
                qlx.QLXLiveSampleCount(ctypes.byref(current))
                sequence, taken = current.value, []
                continue
            taken += [(x[i], y[i]) for i in range(n)]
            reads_while_running += 1 if n > 0 and not ready else 0
            if ready and n == 0:
                break
            if n < step:
                time.sleep(0.002)
        current = ctypes.c_int32()
        count = qlx.QLXLiveSampleCount(ctypes.byref(current))
        if current.value != before.value + 1 or count != len(taken) or count < 100:
            failures.append(f"reading {current.value} of {count} samples, {len(taken)} taken")
        if reads_while_running < 5:
            failures.append(f"only {reads_while_running} steps while the probe went in")
        # 0.1 mm and 0.2 kg a sample, from the reading's first sample on.
        for i, (d, f) in enumerate(taken):
            if abs(d - 0.1 * i) > 0.001 or abs(f - (taken[0][1] + 2.0 * d)) > 0.002:
                failures.append(f"sample {i}: ({d}, {f})")
                break
        maximum = qlx.QLXReadMaxFirmness()
        if maximum != max(f for _, f in taken):
            failures.append(f"maximum {maximum} is not among the running samples")
        qlx.QLXQuit()
        if qlx.QLXLiveSampleCount(None) != -1:
            failures.append("the running curve is still served after QLXQuit")
        log = os.environ["QLX_MESSAGE_LOG"]
        if os.path.exists(log) and os.path.getsize(log):
            failures.append("messages: " + open(log).read())
    finally:
        sim.stop()
    for failure in failures:
        print("FAILED:", failure)
    print(f"{4 - min(len(failures), 4)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
