#!/usr/bin/env python3
"""Writes a demo profile for the workbench: its settings (data folder inside
the profile, the configuration "Demo", the fruits of a series), the
configuration "Demo" with the three built-in evaluations at 0.1 mm, and,
given a port, the driver's record naming it.

    make-demo-profile.py ROOT FRUITS [PORT]

ROOT/config is the profile's XDG_CONFIG_HOME, ROOT/data its data folder,
ROOT/run a private runtime folder (mode 0700).
"""
import os
import runpy
import sys

CONFIGURATION = """<?xml version="1.0" encoding="UTF-8"?>
<MeasurementConfiguration>
  <MeasurementEvaluationConfiguration Name="Demo" Comment="Maximum force and both slopes at 0.1 mm" DisplacementResolution="1">
    <MeasurementEvaluation Type="TQLXMaxForceMeasurementEvaluation" Caption=""/>
    <MeasurementEvaluation Type="TQLXMeasurementSlopeToMaxEvaluation" Caption=""/>
    <MeasurementEvaluation Type="TQLXMeasurementTotalSlopeEvaluation" Caption=""/>
  </MeasurementEvaluationConfiguration>
</MeasurementConfiguration>
"""


def main():
    root, fruits = os.path.abspath(sys.argv[1]), int(sys.argv[2])
    config, data, run = (os.path.join(root, name) for name in ("config", "data", "run"))
    studio = os.path.join(config, "Brenlow", "QLXStudio")
    os.makedirs(studio, exist_ok=True)
    os.makedirs(data, exist_ok=True)
    os.makedirs(run, mode=0o700, exist_ok=True)
    os.chmod(run, 0o700)
    with open(os.path.join(studio, "settings.ini"), "w", newline="") as f:
        f.write("[DATA]\r\nDataDirectoryOption=2\r\nCustomDataDirectory=%s/\r\n"
                "LastActiveQLXMeasurementConfigurationName=Demo\r\n[DEVICE]\r\nFruitsToMeasure=%d\r\n" % (data, fruits))
    with open(os.path.join(data, "Demo.config"), "w") as f:
        f.write(CONFIGURATION)
    if len(sys.argv) > 3:
        writer = os.path.join(os.path.dirname(os.path.abspath(__file__)), "make-config-record.py")
        sys.argv = [writer, os.path.join(config, "QLXDLL"), sys.argv[3]]
        runpy.run_path(writer, run_name="__main__")


if __name__ == "__main__":
    main()
