#!/usr/bin/env python3
"""Runs each benchmark of a Google Benchmark program once at its smallest size: the first
listed of each family (its arguments are registered smallest first), a single short round.
Fails when the program does not end cleanly or runs none.

    tools/benchmark-smallest.py build/release/bin/ActionListBenchmark
"""
import re
import subprocess
import sys


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    program = sys.argv[1]
    listed = subprocess.run([program, "--benchmark_list_tests=true"], check=True,
                            capture_output=True, text=True).stdout.split()
    first = {}
    for name in listed:
        family = name.rsplit("/", 1)[0] if "/" in name else name
        first.setdefault(family, name)
    if not first:
        print(f"{program} lists no benchmark", file=sys.stderr)
        return 1
    pattern = "^(" + "|".join(re.escape(name) for name in first.values()) + ")$"
    return subprocess.run([program, "--benchmark_filter=" + pattern, "--benchmark_min_time=0.001"]).returncode


if __name__ == "__main__":
    sys.exit(main())
