#!/usr/bin/env python3
"""Launch timing from the game's own log.

Starts the game headless (SDL's offscreen video, the dummy audio driver),
asks it to quit (SIGTERM, which it takes as a quit event) as soon as it logs
its first presented frame, and reads the log's start-relative timestamps:

  start to first frame   "starting" line to "First frame presented"
  quit                   "Quit requested" to "Stopped after"
  launch to quit         "starting" line to "Stopped after"

Every run shares one scratch home, so the first run is a first launch and the
others are launches of a returning player; medians are taken over those.

  bench/launch_timing.py [--program build/rel/LinuxShell/zindle] [--runs 7]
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

LINE = re.compile(r"^\s*(\d+\.\d+) [DIWE] ([^:]*): (.*)$")
MARKS = {
    "start": lambda tag, text: tag == "Shell" and text.endswith(" starting"),
    "first_frame": lambda tag, text: tag == "Shell" and text == "First frame presented",
    "quit_requested": lambda tag, text: tag == "Shell" and text == "Quit requested",
    "stopped": lambda tag, text: tag == "Shell" and text.startswith("Stopped after"),
}


def run_once(program, home, timeout):
    env = dict(os.environ)
    env.update({
        "SDL_VIDEODRIVER": "offscreen",
        "SDL_AUDIODRIVER": "dummy",
        "XDG_CONFIG_HOME": os.path.join(home, "config"),
        "XDG_DATA_HOME": os.path.join(home, "data"),
        "HOME": home,
    })
    env.setdefault("LP_NUM_THREADS", "2")
    process = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    marks = {}
    lines = []

    def read():
        for line in process.stderr:
            lines.append(line.rstrip("\n"))
            match = LINE.match(line)
            if not match:
                continue
            seconds, tag, text = float(match.group(1)), match.group(2), match.group(3)
            for name, test in MARKS.items():
                if name not in marks and test(tag, text):
                    marks[name] = seconds
                    if name == "first_frame":
                        process.send_signal(signal.SIGTERM)

    reader = threading.Thread(target=read)
    reader.start()
    try:
        status = process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        reader.join()
        raise RuntimeError("the game did not quit within %d s:\n%s" % (timeout, "\n".join(lines[-20:])))
    reader.join()
    missing = [name for name in MARKS if name not in marks]
    if status != 0 or missing:
        raise RuntimeError("exit status %d, log lines missing: %s\n%s" % (status, ", ".join(missing) or "none",
                                                                          "\n".join(lines[-20:])))
    return {
        "start_to_first_frame": (marks["first_frame"] - marks["start"]) * 1e3,
        "quit": (marks["stopped"] - marks["quit_requested"]) * 1e3,
        "launch_to_quit": (marks["stopped"] - marks["start"]) * 1e3,
    }


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--program", default=os.path.join(here, "..", "build", "rel", "LinuxShell", "zindle"))
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--timeout", type=int, default=60)
    args = parser.parse_args()
    if not os.access(args.program, os.X_OK):
        sys.exit("no program at %s (build the release target 'zindle' first)" % args.program)

    home = tempfile.mkdtemp(prefix="zindle-launch-")
    results = []
    try:
        for run in range(max(args.runs, 1)):
            result = run_once(args.program, home, args.timeout)
            results.append(result)
            print("run %d%s: start to first frame %7.1f ms, quit %6.1f ms, launch to quit %7.1f ms" %
                  (run + 1, " (first launch)" if run == 0 else "", result["start_to_first_frame"], result["quit"],
                   result["launch_to_quit"]))
    except RuntimeError as error:
        sys.exit(str(error))
    finally:
        shutil.rmtree(home, ignore_errors=True)

    returning = results[1:] or results
    print("median of %d returning launches: start to first frame %.1f ms, quit %.1f ms, launch to quit %.1f ms" %
          (len(returning), statistics.median(r["start_to_first_frame"] for r in returning),
           statistics.median(r["quit"] for r in returning), statistics.median(r["launch_to_quit"] for r in returning)))


if __name__ == "__main__":
    main()
