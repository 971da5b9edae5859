#!/usr/bin/env python3
"""Fails when a source or a header does not compile on its own.

The regular builds compile each folder's sources in batches, where a file
that lacks an include may borrow it from a neighbour of its batch. This
check parses every C and C++ source and every header of the project by
itself (-fsyntax-only: no code, no sanitizers, no optimisation, no
precompiled header), each with the flags its own target compiles with.

Usage: scripts/check-alone.py BUILD_DIR [-j JOBS]
BUILD_DIR is a configured build with compile_commands.json (`make alone`
makes one). A header takes the flags of the sources beside it, or of the
nearest folder above that has some.
"""

import argparse
import json
import os
import re
import shlex
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
# Code the project's own builds compile (the fuzz targets' driver is in
# fuzz/ too; it is compiled by the test build).
FOLDERS = ["TandoAppFramework", "Win32Fakery", "ImageLib", "DataLib", "MacDynamicContentLib", "DiffArcLib", "Galvor",
           "LinuxShell", "tools", "tests", "fuzz", "bench"]
SOURCE_EXT = (".cpp", ".c")
HEADER_EXT = (".h", ".hpp")

# Flags that make objects, or add a header the file did not ask for.
DROP_WITH_ARG = {"-o", "-c", "-MF", "-MT", "-MQ", "-include", "--include"}
DROP_PREFIX = ("-fsanitize", "-fno-sanitize", "-O", "-g", "-Winvalid-pch", "-MD", "-MMD", "-fno-omit-frame-pointer",
               "-fuse-ld", "-fpch")


def tracked_files():
    out = subprocess.run(["git", "ls-files", "-z", "--"] + FOLDERS, cwd=ROOT, check=True, capture_output=True).stdout
    return [f for f in out.decode().split("\0") if f]


def clean_flags(command, source):
    args = shlex.split(command)
    flags = []
    skip = False
    for i, a in enumerate(args):
        if skip:
            skip = False
            continue
        if i == 0:
            flags.append(a)
            continue
        if a in DROP_WITH_ARG:
            skip = True
            continue
        if a.startswith(DROP_PREFIX) or a == source:
            continue
        # The compiler launcher (ccache) stays: it does not cache -fsyntax-only.
        flags.append(a)
    return flags


def flags_by_source(build):
    """Each source's flags, unity batches taken apart."""
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    include = re.compile(r'^#include "(.+)"\s*$')
    result = {}
    for e in entries:
        src = os.path.normpath(os.path.join(e["directory"], e["file"]))
        command = e.get("command") or " ".join(shlex.quote(a) for a in e["arguments"])
        flags = clean_flags(command, e["file"])
        members = [src]
        if "/Unity/unity_" in src or "cmake_pch" in src:
            if "cmake_pch" in src:
                continue
            with open(src) as u:
                members = [m.group(1) for m in map(include.match, u) if m]
        for m in members:
            m = os.path.normpath(m)
            if m.startswith(ROOT + os.sep):
                result.setdefault(os.path.relpath(m, ROOT), (e["directory"], flags))
    return result


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count())
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    by_source = flags_by_source(build)

    by_folder = {}
    for rel, entry in sorted(by_source.items()):
        by_folder.setdefault(os.path.dirname(rel), entry)

    def folder_flags(rel):
        folder = os.path.dirname(rel)
        while True:
            if folder in by_folder:
                return by_folder[folder]
            if not folder:
                return None
            folder = os.path.dirname(folder)

    jobs = []
    unplaced = []
    for rel in tracked_files():
        if rel.endswith(SOURCE_EXT):
            entry = by_source.get(rel)
            if entry is None:
                # Sources no target of this build compiles (another
                # project's, such as the libFuzzer entry points) take
                # their folder's flags.
                entry = folder_flags(rel)
            if entry is None:
                unplaced.append(rel)
                continue
            jobs.append((rel, entry, None))
        elif rel.endswith(HEADER_EXT):
            entry = folder_flags(rel)
            if entry is None:
                unplaced.append(rel)
                continue
            jobs.append((rel, entry, '#include "%s"\n' % os.path.join(ROOT, rel)))

    def run(job):
        rel, (directory, flags), stdin = job
        cmd = list(flags) + ["-fsyntax-only"]
        if stdin is None:
            cmd.append(os.path.join(ROOT, rel))
        else:
            cmd += ["-x", "c++", "-"]
        p = subprocess.run(cmd, cwd=directory, input=stdin, capture_output=True, text=True)
        return rel, p.returncode, p.stderr

    start = time.monotonic()
    failed = []
    with ThreadPoolExecutor(max_workers=max(args.jobs, 1)) as pool:
        for rel, rc, err in pool.map(run, jobs):
            if rc != 0:
                failed.append(rel)
                sys.stderr.write("%s does not compile on its own:\n%s\n" % (rel, err))
    seconds = time.monotonic() - start
    for rel in unplaced:
        sys.stderr.write("%s: no target of %s compiles its folder\n" % (rel, build))
    if failed or unplaced:
        sys.stderr.write("Compiling alone: %d of %d files fail, %d have no flags\n" %
                         (len(failed), len(jobs), len(unplaced)))
        return 1
    print("Compiling alone: all %d sources and headers compile on their own (%.0f s, %d jobs)" %
          (len(jobs), seconds, args.jobs))
    return 0


if __name__ == "__main__":
    sys.exit(main())
