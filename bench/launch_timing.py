#!/usr/bin/env python3
"""Launch timing, loading work and resident memory of the release build.

Three measures, each from the game's own log (seconds since its start,
"<seconds> <level> <tag>: <text>"):

1. Launch: from starting the process to the loading screen's first presented
   frame ("First frame presented"), against a plain SDL program that opens an
   OpenGL ES window the same way and presents one frame (PlainWindowFrame,
   built beside the benchmarks). Both wait for their frame before presenting
   it, as a swap on a real window does. Both headless (SDL's offscreen
   video), timed the same way from the spawn and pinned to the same cores;
   the game is asked to quit (SIGTERM) once its frame is up, and its quit is
   timed too. Prints the medians and the ratio (goal: at most 1.1x).
2. Loading: the loading thread's whole work ("Loading thread done in") against
   the loading screen's own timeline (its bar's clock, which fills it in
   9885 ms unless the loading completes first), on two cores (taskset, two
   llvmpipe threads); also when the bar was full ("ELAPSED ="), and the
   loading thread's start and end against the screen's first frame. The thread
   must end well before the screen's timeline does. Each run also prints the
   screen's frames while loading, after its first ("Loading screen: N frames";
   goal 30 a second), and each gap between two of them longer than that rate
   allows, with what the main thread did in it.
3. Memory: resident memory (VmRSS, and its anonymous and file-backed parts)
   at the main menu, reached on an X server of the script's own (Xvfb) with
   real clicks and typing (xdotool), and in play: the adventure's first level
   with its character chosen (goal: at most 200 MB each).

Every run of a measure shares one scratch home, so the first run is a first
launch and the others are launches of a returning player. The game's clock is
fixed in the morning, so every run shows the day theme whatever the hour.

  bench/launch_timing.py [--program build/bench/LinuxShell/zindle]
                         [--plain build/bench/bench/PlainWindowFrame] [--runs 7]
                         [--cores 2,3] [--skip launch,loading,memory]
"""

import argparse
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

LINE = re.compile(r"^\s*(\d+\.\d+) [DIWE] ([^:]*): (.*)$")


class Run:
    """One program run with its log read as it comes; marks are wall seconds
    since the spawn, and the log's own seconds."""

    def __init__(self, argv, env, stdout=subprocess.DEVNULL):
        self.lines = []
        self.seen = []  # (wall seconds since spawn, log seconds, tag, text)
        self.lock = threading.Condition()
        self.spawned = time.monotonic()
        # errors="replace": a stray byte in the log must not kill the reader and stall the run.
        self.process = subprocess.Popen(argv, env=env, stdout=stdout, stderr=subprocess.PIPE, text=True,
                                        errors="replace")
        self.reader = threading.Thread(target=self._read)
        self.reader.start()

    def _read(self):
        for line in self.process.stderr:
            wall = time.monotonic() - self.spawned
            line = line.rstrip("\n")
            match = LINE.match(line)
            with self.lock:
                self.lines.append(line)
                if match:
                    self.seen.append((wall, float(match.group(1)), match.group(2), match.group(3)))
                self.lock.notify_all()
        with self.lock:
            self.lock.notify_all()

    def find(self, test):
        for entry in self.seen:
            if test(entry[2], entry[3]):
                return entry
        return None

    def wait_for(self, test, timeout):
        end = time.monotonic() + timeout
        with self.lock:
            while True:
                found = self.find(test)
                if found or self.process.poll() is not None:
                    return found
                left = end - time.monotonic()
                if left <= 0:
                    return None
                self.lock.wait(min(left, 0.2))

    def finish(self, timeout):
        try:
            status = self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            self.reader.join()
            raise RuntimeError("it did not end within %d s:\n%s" % (timeout, self.tail()))
        self.reader.join()
        return status

    def tail(self):
        return "\n".join(self.lines[-20:])


# The day theme: the evening one loads other pictures.
MORNING = "2026-03-07T10:00"


def environment(home, extra=None):
    env = dict(os.environ)
    env.update({
        "SDL_VIDEODRIVER": "offscreen",
        "SDL_AUDIODRIVER": "dummy",
        "ZINDLE_CLOCK": MORNING,
        "XDG_CONFIG_HOME": os.path.join(home, "config"),
        "XDG_DATA_HOME": os.path.join(home, "data"),
        "HOME": home,
    })
    env.setdefault("LP_NUM_THREADS", "2")
    env.update(extra or {})
    return env


def first_frame(tag, text):
    return tag == "Shell" and text == "First frame presented"


def launch_once(argv, env, timeout, quit_after_frame):
    run = Run(argv, env)
    frame = run.wait_for(first_frame, timeout)
    if frame is None:
        run.process.kill()
        run.finish(timeout)
        raise RuntimeError("no first frame from %s:\n%s" % (argv[0], run.tail()))
    quit_sent = time.monotonic()
    if quit_after_frame:
        run.process.send_signal(signal.SIGTERM)
    status = run.finish(timeout)
    if status != 0:
        raise RuntimeError("%s ended with status %d:\n%s" % (argv[0], status, run.tail()))
    result = {"frame": frame[0] * 1e3, "frame_log": frame[1] * 1e3}
    cpu = run.find(lambda tag, text: tag == "Shell" and text.startswith("Processor time to the first frame:"))
    result["cpu"] = float(cpu[3].split()[-2]) if cpu else float("nan")
    stopped = run.find(lambda tag, text: tag == "Shell" and text.startswith("Stopped after"))
    if quit_after_frame and stopped:
        result["quit"] = (stopped[0] - (quit_sent - run.spawned)) * 1e3
    return result


def measure_launch(args, home):
    game, plain = [], []
    for index in range(max(args.runs, 1)):
        game.append(launch_once(pinned(args) + [args.program], environment(home), args.timeout, True))
        plain.append(launch_once(pinned(args) + [args.plain], environment(home), args.timeout, False))
        print("run %d%s: game %7.1f ms to its first frame (log %7.1f ms, processor %6.1f ms), quit %6.1f ms; "
              "plain window %7.1f ms (processor %6.1f ms)" %
              (index + 1, " (first launch)" if index == 0 else "", game[-1]["frame"], game[-1]["frame_log"],
               game[-1]["cpu"], game[-1].get("quit", float("nan")), plain[-1]["frame"], plain[-1]["cpu"]))
    returning = game[1:] or game
    game_ms = statistics.median(r["frame"] for r in returning)
    plain_ms = statistics.median(r["frame"] for r in plain)
    print("launch to first frame, median of %d returning launches: game %.1f ms, plain SDL+EGL window %.1f ms, "
          "ratio %.2fx (goal <= 1.1x); quit %.1f ms" %
          (len(returning), game_ms, plain_ms, game_ms / plain_ms,
           statistics.median(r.get("quit", 0.0) for r in returning)))
    # Processor time, all threads, up to the first frame: what the program
    # itself spends, which other work on the machine changes far less.
    game_cpu = statistics.median(r["cpu"] for r in returning)
    plain_cpu = statistics.median(r["cpu"] for r in plain)
    print("processor time to first frame, medians: game %.1f ms, plain SDL+EGL window %.1f ms, ratio %.2fx" %
          (game_cpu, plain_cpu, game_cpu / plain_cpu))


def pinned(args):
    """The taskset prefix that keeps a program on the chosen cores (both
    programs alike), or none when there is no taskset."""
    if not args.cores or not shutil.which("taskset"):
        return []
    return ["taskset", "-c", args.cores]


# The loading screen's bar runs on its own clock: full after 9885 ms
# (LoadingScreen::Update), or as soon as the loading has completed.
SCREEN_TIMELINE_MS = 9885.0


def measure_loading(args, home):
    threads, bars = [], []
    for index in range(max(args.loading_runs, 1)):
        run = Run(pinned(args) + [args.program], environment(home, {"LP_NUM_THREADS": "2"}))
        done = run.wait_for(lambda tag, text: text.startswith("Loading thread done in"), args.timeout)
        bar = run.wait_for(lambda tag, text: text.startswith("ELAPSED ="), args.timeout)
        frames = run.wait_for(lambda tag, text: text.startswith("Loading screen:") and " frames in " in text,
                              args.timeout)
        run.process.send_signal(signal.SIGTERM)
        run.finish(args.timeout)
        frame = run.find(first_frame)
        if not done or not bar or not frame:
            raise RuntimeError("the loading did not finish:\n%s" % run.tail())
        work = float(done[3].split()[-2])
        full = (bar[1] - frame[1]) * 1e3
        ended = (done[1] - frame[1]) * 1e3
        threads.append(work)
        bars.append(full)
        print("run %d: loading thread's whole work %7.1f ms, from %7.1f to %7.1f ms after the loading screen's first "
              "frame; bar full %7.1f ms after it" % (index + 1, work, ended - work, ended, full))
        if frames:
            print("       %s" % frames[3])
        # Each frame later than the rate allows, with what the main thread
        # did meanwhile.
        for entry in run.seen:
            if entry[3].startswith("Loading screen: gap of"):
                print("         %s" % entry[3][len("Loading screen: "):])
    print("loading on two cores, median of %d: loading thread %.1f ms against the loading screen's own timeline "
          "%.1f ms (%.0f%% of it); the bar was full %.1f ms after the screen's first frame" %
          (len(threads), statistics.median(threads), SCREEN_TIMELINE_MS,
           100.0 * statistics.median(threads) / SCREEN_TIMELINE_MS, statistics.median(bars)))


def resident_kib(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def resident_parts(pid):
    """Resident memory split as the kernel counts it: anonymous (the heap,
    the driver's textures) and file-backed (code, mapped files), in MB."""
    parts = {}
    try:
        with open("/proc/%d/smaps_rollup" % pid) as rollup:
            for line in rollup:
                fields = line.split()
                if len(fields) >= 2 and fields[0] in ("Anonymous:", "Rss:"):
                    parts[fields[0][:-1]] = int(fields[1]) / 1024.0
    except OSError:
        return ""
    if "Rss" not in parts:
        return ""
    anonymous = parts.get("Anonymous", 0.0)
    return " (anonymous %.1f MB, file-backed %.1f MB)" % (anonymous, parts["Rss"] - anonymous)


class XServer:
    def __init__(self, folder):
        read, write = os.pipe()
        self.folder = folder
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read, 16)
            if not chunk:
                break
            number += chunk
        os.close(read)
        if not number.strip():
            raise RuntimeError("the X server did not start")
        self.display = ":" + number.decode().strip()

    def tool(self, *arguments):
        env = dict(os.environ, DISPLAY=self.display)
        return subprocess.run(["xdotool"] + list(arguments), env=env, capture_output=True, text=True,
                              timeout=20).stdout.strip()

    def click(self, x, y):
        self.tool("mousemove", str(x), str(y))
        time.sleep(0.08)
        self.tool("mousedown", "1")
        time.sleep(0.12)
        self.tool("mouseup", "1")

    def stop(self):
        self.process.terminate()
        self.process.wait()


def measure_memory(args, home):
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            raise RuntimeError("%s is missing (scripts/packages.txt)" % tool)
    server = XServer(home)
    try:
        env = environment(home, {"SDL_VIDEODRIVER": "x11", "DISPLAY": server.display, "ZINDLE_LOG_DEBUG": "1"})
        run = Run([args.program, "--clock", "2026-03-07T10:00", "--seed", "7"], env)
        if not run.wait_for(lambda tag, text: text.startswith("ELAPSED ="), args.timeout):
            raise RuntimeError("the loading did not finish:\n%s" % run.tail())
        loading_kib = resident_kib(run.process.pid)
        server.click(512, 605)
        if run.wait_for(lambda tag, text: text == "Shown Tando::NewUserDialog", 10):
            time.sleep(1.5)
            server.tool("type", "--delay", "80", "Ada")
            server.tool("key", "Return")
        if not run.wait_for(lambda tag, text: text == "Main menu shown", 30):
            raise RuntimeError("the main menu did not come:\n%s" % run.tail())
        time.sleep(5)
        pid = run.process.pid
        menu_kib, menu_parts = resident_kib(pid), resident_parts(pid)
        # In play: the adventure's first pack, its story, the board, and the
        # character chosen (points of the 1024x768 window).
        play_kib, play_parts = None, ""
        server.click(870, 108)
        if run.wait_for(lambda tag, text: text == "Shown Tando::GameSelectDialog", 10):
            time.sleep(1.5)
            server.click(560, 258)
            if run.wait_for(lambda tag, text: text == "Shown Tando::StoryScreen", 15):
                time.sleep(2.5)
                server.click(600, 450)
                time.sleep(1.5)
                server.click(853, 610)
                if run.wait_for(lambda tag, text: text == "Shown Tando::Board", 20):
                    if run.wait_for(lambda tag, text: text == "Shown Tando::CharacterDialog", 10):
                        time.sleep(2.5)
                        server.click(825, 632)
                    time.sleep(5)
                    play_kib, play_parts = resident_kib(pid), resident_parts(pid)
        run.process.send_signal(signal.SIGTERM)
        run.finish(args.timeout)
    finally:
        server.stop()
    print("resident memory: loading screen done %.1f MB, main menu %.1f MB%s (goal <= 200 MB)" %
          (loading_kib / 1024.0, menu_kib / 1024.0, menu_parts))
    if play_kib is None:
        print("resident memory in play: the board was not reached:\n%s" % run.tail())
    else:
        print("resident memory in play (first level, character chosen): %.1f MB%s (goal <= 200 MB)" %
              (play_kib / 1024.0, play_parts))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--program", default=os.path.join(here, "..", "build", "bench", "LinuxShell", "zindle"))
    parser.add_argument("--plain", default=os.path.join(here, "..", "build", "bench", "bench", "PlainWindowFrame"))
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--loading-runs", type=int, default=3)
    parser.add_argument("--timeout", type=int, default=60)
    parser.add_argument("--cores", default="2,3",
                        help="cores both programs are pinned to (taskset -c); empty for none. Cores 0-1 are kept "
                             "for the build timing")
    parser.add_argument("--skip", default="", help="comma-separated: launch, loading, memory")
    args = parser.parse_args()
    skip = set(filter(None, args.skip.split(",")))
    for path, what in ((args.program, "the release target 'zindle'"), (args.plain, "'PlainWindowFrame'")):
        if not os.access(path, os.X_OK) and not (path == args.plain and "launch" in skip):
            sys.exit("no program at %s (build %s first)" % (path, what))

    # The figures move with what else the machine runs: say how busy it was.
    print("machine load (1, 5, 15 min) at the start: %.1f %.1f %.1f on %d cores available; programs pinned to %s" %
          (os.getloadavg() + (len(os.sched_getaffinity(0)), args.cores or "no cores")))
    try:
        for name, measure in (("launch", measure_launch), ("loading", measure_loading), ("memory", measure_memory)):
            if name in skip:
                continue
            home = tempfile.mkdtemp(prefix="zindle-%s-" % name)
            try:
                measure(args, home)
            finally:
                shutil.rmtree(home, ignore_errors=True)
    except RuntimeError as error:
        sys.exit(str(error))
    print("machine load (1, 5, 15 min) at the end: %.1f %.1f %.1f" % os.getloadavg())


if __name__ == "__main__":
    main()
