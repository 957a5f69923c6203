#!/usr/bin/env python3
"""The real program killed while it saves the wardens, again and again, and
what each next start would find: a run of the program each round, headless,
on one per-user folder that starts with a warden of some progress.

Each round starts the program and kills it (SIGKILL) in the middle of a save:
every other round the save it makes as it starts, the others the save it
makes as it ends, asked to end (SIGTERM) once its first save stands. The
kill comes at a moment drawn evenly over the time such a save took in three
rounds first left to finish, counted from the moment the save's temporary
file appears (watched with inotify). After each kill:
- the last good copy, `profiles.xml.bak`, must read as a profiles document
  in every round after one has been kept;
- `profiles.xml` must read and hold the warden's progress, which every save
  the program made was told as saved with.
Printed: the rounds, the kills, the kills that came before the save's last
rename (a temporary file left behind), the rounds without a readable last
good copy once one had been kept, and the rounds that lost the progress.

benchmarks/Game/kill-while-saving.py <build folder> <rounds> [--no-links] [program]
With --no-links the program makes no second name for a file, as on a FAT
stick (the build's benchmarks/libhard_links_refused.so, preloaded), so its
last good copy is a copy. The program is the build's bin/lanternfall2 unless
given, to compare two builds on the same data."""

import ctypes
import os
import pathlib
import random
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree

PR_SET_TIMERSLACK = 29
IN_MOVED_TO = 0x80
IN_CREATE = 0x100
# Long enough for a sanitised build's start on a busy machine.
PATIENCE_SECONDS = 60.0
CALIBRATION_ROUNDS = 3
PROGRESS = ('<Profiles currentProfile="Mira"><Profile name="Player01234567890123456789"/>'
            '<Profile name="Mira"><gems amount="30"/>'
            '<levels><level n="0" episode="0" mode="0" stars="3"/></levels></Profile></Profiles>')


class FolderWatch:
    """The names created in, or moved into, one folder, as they come."""

    def __init__(self, folder):
        self.libc = ctypes.CDLL("libc.so.6", use_errno=True)
        self.fd = self.libc.inotify_init1(os.O_CLOEXEC | os.O_NONBLOCK)
        if self.fd < 0 or self.libc.inotify_add_watch(self.fd, str(folder).encode(), IN_CREATE | IN_MOVED_TO) < 0:
            sys.exit(f"Cannot watch {folder}")
        self.pending = []

    def drain(self):
        self.pending = []
        while select.select([self.fd], [], [], 0)[0]:
            os.read(self.fd, 65536)

    def wait_for(self, name, program):
        """Until name is created or moved in; False when the program ends first or never makes it."""
        deadline = time.monotonic() + PATIENCE_SECONDS
        while time.monotonic() < deadline:
            while self.pending:
                if self.pending.pop(0) == name:
                    return True
            if program.poll() is not None:
                return False
            if not select.select([self.fd], [], [], 0.1)[0]:
                continue
            data = os.read(self.fd, 65536)
            offset = 0
            while offset < len(data):
                _, _, _, length = struct.unpack_from("iIII", data, offset)
                raw = data[offset + 16:offset + 16 + length]
                self.pending.append(raw.split(b"\0", 1)[0].decode())
                offset += 16 + length
        return False


def readable_profiles(path):
    try:
        root = ElementTree.parse(path).getroot()
    except (OSError, ElementTree.ParseError):
        return None
    return root if root.tag == "Profiles" else None


def holds_the_progress(path):
    root = readable_profiles(path)
    mira = root.find("Profile[@name='Mira']") if root is not None else None
    if mira is None:
        return False
    gems = mira.find("gems")
    level = mira.find("levels/level[@n='0']")
    return gems is not None and gems.get("amount") == "30" and level is not None and level.get("stars") == "3"


def main():
    arguments = [a for a in sys.argv[1:] if a != "--no-links"]
    if len(arguments) < 2:
        sys.exit(__doc__)
    build = pathlib.Path(arguments[0]).resolve()
    rounds = int(arguments[1])
    program = pathlib.Path(arguments[2]).resolve() if len(arguments) > 2 else build / "bin/lanternfall2"
    no_links = "--no-links" in sys.argv

    work = pathlib.Path(tempfile.mkdtemp())
    folder = work / "Orvane/Lanternfall2"
    folder.mkdir(parents=True)
    (folder / "profiles.xml").write_text(PROGRESS)
    environment = dict(os.environ, XDG_DATA_HOME=str(work), SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy",
                       LIBGL_ALWAYS_SOFTWARE="1")
    if no_links:
        environment["LD_PRELOAD"] = str(build / "benchmarks/libhard_links_refused.so")
    watch = FolderWatch(folder)
    # Sleeps that end within microseconds of their time, not the usual fifty.
    ctypes.CDLL("libc.so.6").prctl(PR_SET_TIMERSLACK, 1)
    chance = random.Random(7)

    def start():
        watch.drain()
        return subprocess.Popen([str(program), "--data_path", str(build / "bin")], env=environment,
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def stop(game):
        game.kill()
        game.wait()

    def first_save_stands(game):
        return watch.wait_for("profiles.xml.tmp", game) and watch.wait_for("profiles.xml", game)

    # How long each kind of save takes, from its temporary file to its
    # rename into place.
    spans = {"start": [], "end": []}
    for _ in range(CALIBRATION_ROUNDS):
        game = start()
        for kind in ("start", "end"):
            if kind == "end":
                game.send_signal(signal.SIGTERM)
            if not watch.wait_for("profiles.xml.tmp", game):
                stop(game)
                sys.exit(f"The program made no save as it {'started' if kind == 'start' else 'ended'}")
            begun = time.monotonic()
            if not watch.wait_for("profiles.xml", game):
                stop(game)
                sys.exit("A save did not finish")
            spans[kind].append(time.monotonic() - begun)
        game.wait()
    span = {kind: statistics.median(times) for kind, times in spans.items()}

    kills = before_last_rename = without_copy = lost = 0
    copy_kept = False
    for round_number in range(rounds):
        kind = "start" if round_number % 2 == 0 else "end"
        game = start()
        if kind == "end":
            if not first_save_stands(game):
                stop(game)
                sys.exit("The program's first save did not stand")
            game.send_signal(signal.SIGTERM)
        if not watch.wait_for("profiles.xml.tmp", game):
            stop(game)
            sys.exit(f"Round {round_number}: no save began")
        time.sleep(chance.uniform(0, span[kind]))
        game.kill()
        game.wait()
        kills += 1
        if any((folder / name).exists() for name in ("profiles.xml.tmp", "profiles.xml.bak.tmp")):
            before_last_rename += 1
        copy_readable = readable_profiles(folder / "profiles.xml.bak") is not None
        if copy_kept and not copy_readable:
            without_copy += 1
        copy_kept = copy_kept or copy_readable
        if not holds_the_progress(folder / "profiles.xml"):
            lost += 1
            # The next round starts from the progress again.
            (folder / "profiles.xml").write_text(PROGRESS)

    shutil.rmtree(work, ignore_errors=True)
    print(f"folder: {'without' if no_links else 'with'} second names for a file; program: {program}")
    print(f"a save took (median of {CALIBRATION_ROUNDS}): {span['start'] * 1000:.2f} ms as it started, "
          f"{span['end'] * 1000:.2f} ms as it ended")
    print(f"rounds {rounds}, kills {kills}, kills before the save's last rename {before_last_rename}, "
          f"rounds without a readable last good copy once one was kept {without_copy}, "
          f"rounds that lost progress told as saved {lost}")


if __name__ == "__main__":
    main()
