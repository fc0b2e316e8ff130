#!/usr/bin/env python3
"""A Python ctypes client measures a fruit through the shared library and gets
the expected table at each resolution, and the instrument's model and version.

    measure_ctypes_test.py LIBRARY QLX_SIM
"""
import ctypes
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sim_support import Simulator, linear_fruit_csv, report, wait_until, write_record  # noqa: E402


def main():
    library_path, sim_path = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp()
    csv = os.path.join(work, "fruit.csv")
    linear_fruit_csv(csv)
    sim = Simulator(sim_path, ["--csv", csv])
    failures = []
    try:
        write_record(work, sim.pty)
        os.environ["QLX_SERIAL_PORTS"] = sim.pty
        os.environ["QLX_MESSAGE_LOG"] = os.path.join(work, "messages.jsonl")
        qlx = ctypes.CDLL(library_path)
        for name in ("QLXReadMaxFirmness", "QLXReadLastFirmness", "QLXReadEnergy"):
            getattr(qlx, name).restype = ctypes.c_float
        qlx.QLXGetGraphCoord.argtypes = [ctypes.POINTER(ctypes.c_float)] * 2 + [ctypes.c_int32]
        qlx.QLXInstrumentVersion.argtypes = [ctypes.POINTER(ctypes.c_int32)] * 2 + [ctypes.c_char_p, ctypes.c_int32]
        generation, model, name = ctypes.c_int32(), ctypes.c_int32(), ctypes.create_string_buffer(16)

        def instrument_version():
            answer = qlx.QLXInstrumentVersion(ctypes.byref(generation), ctypes.byref(model), name, len(name))
            return answer, generation.value, model.value, name.value

        qlx.QLXInit2(work.encode())
        if not wait_until(lambda: qlx.QLXBitStatus(7) == 1):
            raise SystemExit("the instrument did not respond")
        # qlx-sim answers the version query with 7.21.
        if not wait_until(lambda: instrument_version() == (1, 7, 21, b"RV-31")):
            failures.append(f"instrument {instrument_version()}")
        qlx.QLXDoFirmnessReading()
        if not wait_until(lambda: qlx.QLXBitStatus(1) == 1):
            raise SystemExit("no reading arrived")

        for resolution, step in ((0, 0.5), (1, 0.1), (2, 0.01)):
            rows = qlx.QLXGetCoordCnt(resolution)
            x = (ctypes.c_float * (rows + 1))()
            y = (ctypes.c_float * (rows + 1))()
            if qlx.QLXGetGraphCoord(x, y, rows + 1) != rows or rows < 10:
                failures.append(f"resolution {resolution}: {rows} rows not copied")
                continue
            # 0.2 kg per 0.1 mm from the trigger point on, starting at the trigger's force.
            base = y[0]
            for i in range(rows):
                if abs(x[i] - i * step) > 0.006 or abs(y[i] - (base + 2.0 * x[i])) > 0.0015:
                    failures.append(f"resolution {resolution} row {i}: ({x[i]}, {y[i]})")
                    break
        maximum = qlx.QLXReadMaxFirmness()
        if not maximum > 0 or qlx.QLXBitStatus(1) != 0:
            failures.append(f"maximum {maximum} or the ready bit is wrong")
        qlx.QLXQuit()
        if instrument_version() != (0, 0, 0, b""):
            failures.append(f"instrument {instrument_version()} after QLXQuit")
        log = os.environ["QLX_MESSAGE_LOG"]
        if os.path.exists(log) and os.path.getsize(log):
            failures.append("messages: " + open(log).read())
    finally:
        sim.stop()
    return report(failures, 5)


if __name__ == "__main__":
    sys.exit(main())
