#!/usr/bin/env python3
"""The first click on a level as a player waits for it, timed from outside the
program on an X server of its own (Xvfb, 1366x768): from the moment the X
server has the click to the first change of the screen (the loading picture,
which answers it) and to the change after it (the level's first frame), read
back from the screen itself.

Two kinds of process, in turn, each started afresh:
- a new player: the logos clicked away as they show, then Play, the offered
  name, the first episode, each aimed at for half a second once its screen is
  up, and the first level, 1-1: the first level of the process;
- a returning warden, whose first episode is won: Play, the first episode,
  1-2 (the first level of that process); then the pause menu's way back to
  the levels and 1-3 and 1-4, later levels of the same process, whose
  resident peak after the three levels is given too (the kernel's VmHWM),
  beside the floor's: the build's bare_window showing its black frames on
  the same display for as long as a level is played.

benchmarks/Game/first-click-benchmark.py <build folder> [runs] [program]
(the program is the build's bin/lanternfall2 unless given: to compare two
builds on the same data). Pin it to compare runs: taskset -c 0,1 ...
Beside each time, the frames the program put on screen after the click and
before the loading picture, counted by the build's
benchmarks/libframe_counter.so: a click answered by the first frame after it
counts none, or one when it came while that frame was being drawn."""

import os
import pathlib
import queue
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import xscreen  # noqa: E402

SCREEN = (1366, 768)
# Where a player clicks at 1366x768: the layout's buttons' centres.
LOGO = (683, 384)
MAIN_MENU_PLAY = (983, 305)
NAME_OK = (563, 508)
EPISODE_PLAY = (683, 690)
PLATES = {1: (305, 275), 2: (430, 275), 3: (555, 275), 4: (680, 275)}
CARDS_OK = (683, 600)
# The pause menu's gear, its "Roads" (back to the episode's levels) and the
# question's OK.
PAUSE_WAY_TO_THE_LEVELS = ((1154, 38), (683, 430), (566, 520))
# A row across the middle of the screen, clear of what the level select
# animates (the plates' sparkle, the "New!" badge): the loading picture and
# the level's map both change it.
WATCHED_ROW = (250, 450, 750, 1)
AIM_SECONDS = 0.5
PLAY_SECONDS = 5.0
# A screen's way in before it is aimed at.
SCREEN_SECONDS = 0.3

# Beside the unnamed profile every start makes, as the game keeps it once a
# player has named a warden: with it alone the game would ask for a name.
WARDEN_PROFILE = (
    '<Profiles currentProfile="Returning"><Profile name="Player01234567890123456789" version="4"/>'
    '<Profile name="Returning" version="4"><tutorial avail="0"/>'
    '<gems amount="0"/><mode v="0"/><towers/><levels>'
    + "".join(f'<level n="{n}" episode="0" mode="0" stars="3"/>' for n in range(5))
    + "</levels></Profile></Profiles>")


class Program:
    """The game running on the display, each line it prints kept with the
    time it came."""

    def __init__(self, command, data, display, user, counter):
        self.frame_file = pathlib.Path(user) / "frames"
        environment = dict(os.environ, DISPLAY=display, XDG_DATA_HOME=user, SDL_AUDIODRIVER="dummy",
                           LIBGL_ALWAYS_SOFTWARE="1", LD_PRELOAD=counter, LF_FRAME_COUNT_FILE=str(self.frame_file))
        for name in ("SDL_VIDEODRIVER", "LF_UNPACED_FRAMES"):
            environment.pop(name, None)
        self.process = subprocess.Popen([command, "--data_path", data], env=environment, stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, text=True, errors="replace")
        self.lines = queue.Queue()
        self.seen = []
        self.peak = None
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            self.lines.put((xscreen.now_ms(), line.rstrip("\n")))

    def await_line(self, text, seconds=30):
        end = time.monotonic() + seconds
        for at, line in self.seen:
            if text in line:
                return at
        while time.monotonic() < end:
            try:
                at, line = self.lines.get(timeout=0.05)
            except queue.Empty:
                if self.process.poll() is not None:
                    break
                continue
            self.seen.append((at, line))
            if text in line:
                return at
        raise RuntimeError(f"the program did not say '{text}'")

    def peak_resident_mib(self):
        with open(f"/proc/{self.process.pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1]) / 1024
        return None

    # The frames on screen so far.
    def frames(self):
        try:
            return int.from_bytes(self.frame_file.read_bytes()[:8], "little")
        except OSError:
            return 0

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def aim_and_click(screen, point):
    time.sleep(SCREEN_SECONDS)
    screen.move(*point)
    time.sleep(AIM_SECONDS)
    return screen.click(*point)


def time_level(screen, program, plate, level_name):
    """The click on a plate, aimed at first: milliseconds to the loading
    picture and to the level's first frame, and the frames shown between the
    click and the loading picture."""
    time.sleep(SCREEN_SECONDS)
    screen.move(*plate)
    time.sleep(AIM_SECONDS)
    clicked = screen.click(*plate)
    frames = program.frames()
    seen = screen.watch(clicked, WATCHED_ROW, changes=2, seconds=10, beside=program.frames)
    program.await_line(f"{level_name}.xml' starts")
    if len(seen) < 3:
        raise RuntimeError(f"{level_name}: the screen changed {len(seen) - 1} times after the click")
    return seen[1][0], seen[2][0], max(0, seen[1][2] - frames - 1)


def new_player(screen, program):
    program.await_line("The logos are on screen")
    for _ in range(2):
        screen.click(*LOGO)
    program.await_line("The main menu is on screen")
    for point in (MAIN_MENU_PLAY, NAME_OK, EPISODE_PLAY):
        aim_and_click(screen, point)
    return {"1-1": time_level(screen, program, PLATES[1], "level_01_01")}


def returning_warden(screen, program):
    program.await_line("The logos are on screen")
    for _ in range(2):
        screen.click(*LOGO)
    program.await_line("The main menu is on screen")
    for point in (MAIN_MENU_PLAY, EPISODE_PLAY):
        aim_and_click(screen, point)
    times = {"1-2": time_level(screen, program, PLATES[2], "level_01_02")}
    for level in (3, 4):
        # The level's unlock cards put away, a few seconds of play, then the
        # pause menu's way back.
        aim_and_click(screen, CARDS_OK)
        time.sleep(PLAY_SECONDS)
        for point in PAUSE_WAY_TO_THE_LEVELS:
            aim_and_click(screen, point)
        times[f"1-{level}"] = time_level(screen, program, PLATES[level], f"level_01_0{level}")
    aim_and_click(screen, CARDS_OK)
    time.sleep(PLAY_SECONDS)
    program.peak = program.peak_resident_mib()
    return times


def floor_peak(command, data, display, user, counter):
    floor = Program(command, data, display, user, counter)
    try:
        floor.await_line("The first frame is on screen")
        time.sleep(PLAY_SECONDS)
        return floor.peak_resident_mib()
    finally:
        floor.stop()


def main():
    build = pathlib.Path(sys.argv[1]).resolve()
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 8
    command = sys.argv[3] if len(sys.argv) > 3 else str(build / "bin/lanternfall2")
    data = str(build / "bin")
    counter = str(build / "benchmarks/libframe_counter.so")
    work = pathlib.Path(tempfile.mkdtemp())
    screen = xscreen.Screen(*SCREEN)
    display = screen.display
    results = {}
    peaks = []
    floor_peaks = []
    try:
        for run in range(runs):
            for kind, walk in (("new", new_player), ("returning", returning_warden)):
                user = work / f"{kind}-{run}"
                if kind == "returning":
                    profile = user / "Orvane/Lanternfall2/profiles.xml"
                    profile.parent.mkdir(parents=True)
                    profile.write_text(WARDEN_PROFILE)
                program = Program(command, data, display, str(user), counter)
                try:
                    for level, (loading, first, between) in walk(screen, program).items():
                        results.setdefault(level, []).append((loading, first, between))
                        print(f"run {run + 1} {kind} {level}: loading picture {loading:.1f} ms "
                              f"after {between} frames, first frame {first:.1f} ms", flush=True)
                    if program.peak:
                        peaks.append(program.peak)
                        print(f"run {run + 1} {kind}: peak resident {program.peak:.1f} MiB", flush=True)
                except RuntimeError as error:
                    print(f"run {run + 1} {kind}: {error}", flush=True)
                finally:
                    program.stop()
            try:
                floor_peaks.append(floor_peak(str(build / "benchmarks/bare_window"), data, display,
                                              str(work / f"floor-{run}"), counter))
                print(f"run {run + 1} floor: peak resident {floor_peaks[-1]:.1f} MiB", flush=True)
            except RuntimeError as error:
                print(f"run {run + 1} floor: {error}", flush=True)
    finally:
        screen.close()
        shutil.rmtree(work, ignore_errors=True)
    print(f"{os.cpu_count()} cores, pinned to {sorted(os.sched_getaffinity(0))}, {runs} runs, Xvfb {SCREEN[0]}x{SCREEN[1]}")
    for level, times in sorted(results.items()):
        for index, name in ((0, "loading picture"), (1, "first frame")):
            values = [t[index] for t in times]
            print(f"{level} {name}: {min(values):.1f} / {statistics.median(values):.1f} / {max(values):.1f} ms"
                  f" (min / median / max of {len(values)})")
        print(f"{level} frames between the click and the loading picture: {sorted(t[2] for t in times)}")
    if peaks:
        print(f"peak resident after 1-2, 1-3 and 1-4: {min(peaks):.1f} / {statistics.median(peaks):.1f} / "
              f"{max(peaks):.1f} MiB")
    if floor_peaks:
        print(f"the floor's resident peak: {min(floor_peaks):.1f} / {statistics.median(floor_peaks):.1f} / "
              f"{max(floor_peaks):.1f} MiB")


if __name__ == "__main__":
    main()
