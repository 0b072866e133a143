# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads a text table file with Python's csv module into a list of lists and
reports the time taken and the peak memory of the process.

Usage: compare_csv.py FILE [DIVIDER]
Prints one line: seconds=<float> rows=<int> maxrss_kb=<int>
"""
import csv
import resource
import sys
import time


def main() -> int:
    path = sys.argv[1]
    divider = sys.argv[2] if len(sys.argv) > 2 else ";"
    start = time.perf_counter()
    with open(path, newline="", encoding="cp1252") as f:
        rows = list(csv.reader(f, delimiter=divider, quotechar='"'))
    seconds = time.perf_counter() - start
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    print(f"seconds={seconds:.6f} rows={len(rows)} maxrss_kb={peak}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
