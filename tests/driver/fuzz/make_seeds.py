#!/usr/bin/env python3
"""Writes the seed corpus of receive_path_fuzzer (see the input layout at the
top of ReceivePathFuzzer.cpp):  make_seeds.py <corpus folder>"""
import sys
from pathlib import Path

USB, SETTINGS, NO_SCALE, WIZARDS = 1, 2, 4, 8


def op(kind, argument=0):
    return bytes([kind | argument << 3])


def instrument(data):
    out = b""
    for start in range(0, len(data), 255):
        chunk = data[start:start + 255]
        out += op(0) + bytes([len(chunk)]) + chunk
    return out


def repeated(data, times):
    return op(1, times - 1) + bytes([len(data)]) + data


def reading(samples=30, extra=b""):
    data = b"i#D@#"
    for j in range(samples):
        force = 100 + 300 * j if j < 20 else 5800 - 150 * (j - 20)
        data += b"%d,%dl#" % (force, 25 * j)
        if j == samples // 2:
            data += extra
    return data + b"100S#P@#72.5D#183.2M#"


SETTINGS_REPLIES = [b"500E?#", b"14000M?#", b"50T?#", b"30m?#", b"20n?#", b"100q?#", b"25p?#",
                    b"1.25g?#", b"1000H?#", b"1000F?#", b"5000R?#", b"30y?#", b"7.21V?#"]

SEEDS = {
    "login-and-settings": bytes([0]) + instrument(b"60382u#") + op(3)
    + b"".join(instrument(r) for r in SETTINGS_REPLIES) + op(2),
    "usb-login-split": bytes([USB]) + instrument(b"\x0060382u#\x00\x00") + op(3) + instrument(b"500E?#A#B#"),
    "reading-and-reads": bytes([SETTINGS]) + instrument(reading()) + op(4, 1) + op(4, 2),
    "reading-in-bursts": bytes([SETTINGS]) + b"".join(instrument(reading()[i:i + 7])
                                                      for i in range(0, len(reading()), 7)) + op(4, 0),
    "bad-numbers": bytes([SETTINGS | USB]) + instrument(reading(extra=b"1e300,1e12l#"))
    + instrument(b"1e39D#1e39M#") + op(4, 2),
    "many-samples": bytes([SETTINGS]) + instrument(b"i#") + repeated(b"1000,5l#", 32) * 130
    + instrument(b"0S#") + op(4, 2),
    "overlong": bytes([SETTINGS]) + repeated(b"1234567890", 32) * 2 + instrument(b"#60382u#"),
    "busy-with-bytes-in-the-box": bytes([SETTINGS]) + op(7, 4) + instrument(b"1#") + instrument(reading())
    + op(7, 1) + instrument(b"1#9#2#"),
    "watchdog": bytes([0]) + op(3, 31) + op(3, 31) + op(3, 31),
    "calibrations": bytes([SETTINGS | WIZARDS]) + instrument(b"250G#500G#3d#7d#25e#50e#K#W# 523.4H#")
    + op(2) + op(2),
    "save-and-zero": bytes([SETTINGS | NO_SCALE]) + op(5, 4) + instrument(b"0Q#12Q#26Q#") + op(5, 5)
    + instrument(b"1#Z#X#O#") + op(6, 2) + op(6, 0),
    "bad-ratios": bytes([0]) + instrument(b"60382u#0R?#1e300H?#7.21V?#") + instrument(reading()),
}


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    for name, data in SEEDS.items():
        (folder / name).write_bytes(data)


if __name__ == "__main__":
    main()
