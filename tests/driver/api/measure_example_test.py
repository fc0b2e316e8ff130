#!/usr/bin/env python3
"""The C example qlx-measure measures a simulated fruit and prints its curve;
at 9600 baud it tells how the running curve grows while the probe moves.

    measure_example_test.py QLX_MEASURE QLX_SIM
"""
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sim_support import Simulator, linear_fruit_csv, report, write_record  # noqa: E402


def measure(program, sim_path, options):
    work = tempfile.mkdtemp()
    sim = Simulator(sim_path, options(work))
    try:
        write_record(work, sim.pty)
        env = dict(os.environ, QLX_SERIAL_PORTS=sim.pty, QLX_MESSAGE_LOG=os.path.join(work, "m.jsonl"))
        return subprocess.run([program, work, "20"], env=env, capture_output=True, text=True, timeout=60)
    finally:
        sim.stop()


def running_curve_problems(run, samples):
    """The progress lines of a reading of `samples` samples sent at 9600 baud."""
    steps = [(int(m[1]), float(m[2])) for m in re.finditer(r"qlx-measure: (\d+) samples, ([\d.]+) mm", run.stderr)]
    ended = re.search(r"the reading ended after (\d+) samples", run.stderr)
    if run.returncode != 0 or not ended:
        return [f"exit code {run.returncode}: {run.stderr}"]
    problems = []
    if len(steps) < 3 or any(b[0] <= a[0] or b[1] <= a[1] for a, b in zip(steps, steps[1:])):
        problems.append(f"the running curve did not grow in steps: {steps}")
    if int(ended[1]) != samples or not steps or steps[-1][0] != samples:
        problems.append(f"{ended[0]} after the steps {steps[-3:]}, of {samples} samples sent")
    return problems


def main():
    program, sim_path = sys.argv[1:3]
    run = measure(program, sim_path, lambda work: ["--fruit", "pear", "--seed", "4"])
    lines = run.stdout.splitlines()
    problems = []
    if run.returncode != 0:
        problems.append(f"exit code {run.returncode}: {run.stderr}")
    if lines[:1] != ["quantity,value,unit"] or "deflection_mm,force_kg" not in lines:
        problems.append("unexpected output:\n" + run.stdout[:500])
    else:
        table = lines[lines.index("deflection_mm,force_kg") + 1:]
        values = dict(line.split(",")[:2] for line in lines[1:5])
        deflections = [float(row.split(",")[0]) for row in table]
        forces = [float(row.split(",")[1]) for row in table]
        if len(table) < 20 or deflections[:3] != [0.0, 0.1, 0.2]:
            problems.append(f"table of {len(table)} rows starts {table[:3]}")
        elif not 0.8 * float(values["max_firmness"]) < max(forces) <= float(values["max_firmness"]) + 0.001:
            # Rows between samples cannot rise above the curve's own maximum.
            problems.append(f"table maximum {max(forces)} against {values['max_firmness']}")

    def slow_fruit(work):
        linear_fruit_csv(os.path.join(work, "fruit.csv"), 60)
        return ["--csv", os.path.join(work, "fruit.csv"), "--pacing", "9600"]

    problems += running_curve_problems(measure(program, sim_path, slow_fruit), 60)
    return report(problems, 2)


if __name__ == "__main__":
    sys.exit(main())
