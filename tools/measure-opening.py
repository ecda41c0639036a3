#!/usr/bin/env python3
"""Counts the instructions of opening action lists against the bare Xerces-C SAX2 parse of the same files.

    tools/measure-opening.py build/release/bin/ActionListBenchmark generated:1,10,100 nonascii:10000

Each list is measured in three processes of ActionListBenchmark under callgrind: the load
(`ActionListFile::Load`, the first and the second call in the process), the load and the free
(the whole of the load-and-free benchmark, its second call) and the bare parse
(`SAX2XMLReaderImpl::parse`, its second call). The lists: `steps` (the benchmark's own lists,
every parameter stored), `generated` (tools/make-large-action-list.py), `items` (one file-selection
step of n list entries) and the shapes of one step
(`text`, `nonascii`, `namespaces`, ... as the benchmark names them).

With --pages, the fresh memory each first load touches instead: the pages the process of one load
faults in beyond those of the process of one bare parse of the same file, without callgrind. Both
benchmarks give the heap's free pages back before they run (the text of a file made in the process
would be reused otherwise), so each counts what it touches itself.
"""
import argparse
import glob
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

LOAD = "ActionListFile::Load*"
LOAD_END = "ActionListFile::Read(*"
PARSE = "xercesc_3_2::SAX2XMLReaderImpl::parse(char const*)"


def names(family, size):
    """The benchmarks' names and the load-and-free function of a family."""
    if family == "steps":
        return ("BM_LoadActionList/%d" % size, "BM_LoadAndFreeActionList/%d" % size, "BM_XercesSAXParse/%d" % size,
                "(anonymous namespace)::BM_LoadAndFreeActionList*")
    if family == "generated":
        return ("BM_LoadGenerated/%d" % size, "BM_LoadAndFreeGenerated/%d" % size,
                "BM_XercesSAXParseGenerated/%d" % size, "(anonymous namespace)::BM_LoadAndFreeGenerated*")
    if family == "items":
        return ("BM_LoadItems/%d" % size, "BM_LoadAndFreeItems/%d" % size, "BM_XercesSAXParseItems/%d" % size,
                "(anonymous namespace)::BM_LoadAndFreeItems*")
    return ("BM_LoadShape/%s/%d" % (family, size), "BM_LoadAndFreeShape/%s/%d" % (family, size),
            "BM_XercesSAXParseShape/%s/%d" % (family, size), "(anonymous namespace)::BM_LoadAndFreeShape*")


def count(binary, benchmark, toggle, dump):
    """The instructions of each call of `toggle` in one process, in order."""
    with tempfile.TemporaryDirectory() as folder:
        command = ["valgrind", "--tool=callgrind", "--collect-atstart=no", "--toggle-collect=" + toggle,
                   "--dump-after=" + dump, "--callgrind-out-file=" + os.path.join(folder, "out"), binary,
                   "--benchmark_min_time=0", "--benchmark_repetitions=2",
                   "--benchmark_filter=^" + benchmark + "$"]
        subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        calls = []
        for path in sorted(glob.glob(os.path.join(folder, "out.*")), key=lambda p: int(p.rsplit(".", 1)[1])):
            with open(path) as dumped:
                for line in dumped:
                    if line.startswith("summary:"):
                        calls.append(int(line.split()[1]))
        return calls


def measure(binary, family, size):
    load, free, parse, free_function = names(family, size)
    loads = count(binary, load, LOAD, LOAD_END)
    frees = count(binary, free, "*" + free_function.split("::", 1)[1], free_function)
    parses = count(binary, parse, PARSE, PARSE)
    return family, size, parses, loads, frees


def faults(binary, benchmark):
    """The pages a process running the benchmark once faults in."""
    process = subprocess.Popen([binary, "--benchmark_min_time=0", "--benchmark_repetitions=1",
                                "--benchmark_filter=^" + benchmark + "$"], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    if status != 0:
        raise RuntimeError(benchmark + " failed")
    return usage.ru_minflt


def pages(binary, family, size):
    load, _, parse, _ = names(family, size)
    # The least of three runs of each: the others differ only by what the system did meanwhile.
    loads = min(faults(binary, load) for _ in range(3))
    parses = min(faults(binary, parse) for _ in range(3))
    return family, size, (loads - parses) * os.sysconf("SC_PAGE_SIZE")


def short(n):
    for unit, scale in (("G", 1e9), ("M", 1e6), ("K", 1e3)):
        if n >= scale:
            return "%.3g %s" % (n / scale, unit)
    return str(n)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("lists", nargs="+", help="family:size,size,...")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--pages", action="store_true", help="count the fresh memory the first load touches")
    arguments = parser.parse_args()
    work = []
    for entry in arguments.lists:
        family, sizes = entry.split(":")
        work += [(family, int(size)) for size in sizes.split(",")]
    if arguments.pages:
        print("| list | n | fresh memory of the first load beyond the bare parse's |")
        print("|---|---|---|")
        for family, size in work:
            _, _, touched = pages(arguments.binary, family, size)
            print("| %s | %d | %s |" % (family, size, short(touched) + "B"))
        return 0
    with ThreadPoolExecutor(arguments.jobs) as pool:
        results = list(pool.map(lambda item: measure(arguments.binary, *item), work))
    print("| list | n | bare parse | load | load and free | first load |")
    print("|---|---|---|---|---|---|")
    worst = 0.0
    for family, size, parses, loads, frees in results:
        if len(parses) < 2 or len(loads) < 2 or len(frees) < 2:
            print("| %s | %d | calls missing: %s %s %s |" % (family, size, parses, loads, frees))
            continue
        parse = parses[1]
        factors = (loads[1] / parse, frees[1] / parse, loads[0] / parse)
        worst = max(worst, *factors)
        print("| %s | %d | %s | %s (%.2f x) | %s (%.2f x) | %s (%.2f x) |" % (
            family, size, short(parse), short(loads[1]), factors[0], short(frees[1]), factors[1], short(loads[0]),
            factors[2]))
    print("largest factor: %.2f" % worst)
    return 0


if __name__ == "__main__":
    sys.exit(main())
