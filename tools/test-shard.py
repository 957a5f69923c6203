#!/usr/bin/env python3
"""The shards of a test executable, balanced by the time each case took.

  test-shard.py run <executable> <index> <count>
      Runs shard <index> of <count>: every case the executable lists goes to
      one shard, the longest first, each to the shard with the least time so
      far, by the times in tests/case-times.txt; a case without a time counts
      as long as the executable's cases do on average. Every shard makes the
      same split, so a shard runs the same cases whenever the list and the
      times are the same. Fails when a case it was given did not run. Each
      run writes GoogleTest's report of its cases beside the executable, in
      case-times/.
  test-shard.py record <build-folder>
      Writes the times of the cases that the build's last shard runs report
      into tests/case-times.txt, keeping the times of cases that did not run
      and dropping those of cases that the executables no longer have.

A case added since the times were recorded is placed all the same; the run
names the cases that took far longer than recorded, so that the times can be
recorded again."""

import json
import os
import subprocess
import sys
from pathlib import Path

TIMES = Path(__file__).resolve().parent.parent / "tests" / "case-times.txt"
# A filter is one argument, which the kernel takes up to 128 KiB long: a
# shard of more cases runs them in several processes.
LONGEST_FILTER = 100_000
# A case this much slower than recorded is named after the run.
SLOWER_FACTOR = 3.0
SLOWER_SECONDS = 30.0


def read_times():
    """{(executable, case): seconds} from the times file."""
    times = {}
    if TIMES.exists():
        for line in TIMES.read_text().splitlines():
            if not line.strip() or line.startswith("#"):
                continue
            seconds, executable, case = line.split("\t")
            times[(executable, case)] = float(seconds)
    return times


def write_times(times):
    lines = ["# Seconds each test case took in the sanitised build, for tools/test-shard.py.",
             "# tools/test-shard.py record <build-folder> writes them after a run of the tests."]
    for (executable, case), seconds in sorted(times.items()):
        lines.append(f"{seconds:.2f}\t{executable}\t{case}")
    TIMES.write_text("\n".join(lines) + "\n")


def listed_cases(executable, environment):
    """The executable's cases as GoogleTest names them, Suite.Case, in order."""
    listing = subprocess.run([executable, "--gtest_list_tests"], env=environment, check=True,
                             stdout=subprocess.PIPE, text=True).stdout
    cases = []
    suite = None
    for line in listing.splitlines():
        if not line.strip() or line.startswith("Running main()"):
            continue
        name = line.split("#")[0].strip()
        if not line.startswith(" "):
            suite = name
        elif suite is not None:
            cases.append(suite + name)
    # GoogleTest runs a disabled case only when asked to.
    return [case for case in cases if "DISABLED_" not in case]


def estimates(cases, known):
    """{case: seconds} for every case: its recorded time, or the average of
    the recorded cases."""
    times = [known[case] for case in cases if case in known]
    average = sum(times) / len(times) if times else 1.0
    return {case: known.get(case, average) for case in cases}


def split(cases, estimated, count):
    """The cases of each shard: the longest first, each to the shard with the
    least time so far (the first of equal ones)."""
    shards = [[] for _ in range(count)]
    loads = [0.0] * count
    for case in sorted(cases, key=lambda case: (-estimated[case], case)):
        shard = min(range(count), key=lambda n: (loads[n], n))
        shards[shard].append(case)
        loads[shard] += estimated[case]
    return shards, loads


def filters(cases):
    """Filters of at most LONGEST_FILTER characters that together name the cases."""
    chunk = []
    length = 0
    for case in cases:
        if chunk and length + 1 + len(case) > LONGEST_FILTER:
            yield ":".join(chunk)
            chunk = []
            length = 0
        length += len(case) + (1 if chunk else 0)
        chunk.append(case)
    if chunk:
        yield ":".join(chunk)


def reported(report):
    """{case: seconds} of a GoogleTest JSON report."""
    cases = {}
    for suite in json.loads(report.read_text())["testsuites"]:
        for case in suite["testsuite"]:
            cases[suite["name"] + "." + case["name"]] = float(case["time"].rstrip("s"))
    return cases


def run(executable, index, count):
    executable = str(Path(executable).resolve())
    name = Path(executable).name
    environment = {key: value for key, value in os.environ.items()
                   if key not in ("GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_FILTER", "GTEST_OUTPUT")}
    cases = listed_cases(executable, environment)
    known = {case: seconds for (executable_name, case), seconds in read_times().items() if executable_name == name}
    estimated = estimates(cases, known)
    shards, loads = split(cases, estimated, count)
    mine = shards[index]
    missing = [case for case in mine if case not in known]
    print(f"{name} shard {index} of {count}: {len(mine)} of {len(cases)} cases, {loads[index]:.0f} s as recorded"
          + (f", {len(missing)} without a recorded time" if missing else ""), flush=True)
    if not mine:
        return 0

    reports = Path(executable).parent / "case-times"
    reports.mkdir(exist_ok=True)
    for old in reports.glob(f"{name}.{index}.*.json"):
        old.unlink()
    status = 0
    ran = {}
    for part, case_filter in enumerate(filters(mine)):
        report = reports / f"{name}.{index}.{part}.json"
        result = subprocess.run([executable, f"--gtest_filter={case_filter}", f"--gtest_output=json:{report}"],
                                env=environment)
        status = status or result.returncode
        if report.exists():
            ran.update(reported(report))
    if status != 0:
        return status

    not_run = [case for case in mine if case not in ran]
    if not_run:
        print(f"{len(not_run)} cases of this shard did not run:", *not_run, sep="\n  ")
        return 1
    for case in mine:
        if ran[case] > max(estimated[case] * SLOWER_FACTOR, estimated[case] + SLOWER_SECONDS):
            counted = f"recorded {known[case]:.0f} s" if case in known else "not recorded"
            print(f"{case} took {ran[case]:.0f} s, {counted}: "
                  "tools/test-shard.py record <build-folder> records the times again")
    return 0


def record(build):
    times = read_times()
    reports = sorted(Path(build).glob("**/case-times/*.json"))
    if not reports:
        print(f"No reports of shard runs under {build}: run the tests first", file=sys.stderr)
        return 1
    for report in reports:
        executable = report.name.split(".")[0]
        for case, seconds in reported(report).items():
            times[(executable, case)] = seconds
    for executable in {report.parent.parent.resolve() / report.name.split(".")[0] for report in reports}:
        listed = set(listed_cases(executable, os.environ))
        times = {key: seconds for key, seconds in times.items() if key[0] != executable.name or key[1] in listed}
    write_times(times)
    print(f"{TIMES}: {len(times)} cases")
    return 0


def main(arguments):
    if len(arguments) == 4 and arguments[0] == "run":
        return run(arguments[1], int(arguments[2]), int(arguments[3]))
    if len(arguments) == 2 and arguments[0] == "record":
        return record(arguments[1])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
