#!/usr/bin/env python3
"""Fails when a source or a header does not compile on its own.

The regular builds compile each folder's sources in batches, where a file
that lacks an include may borrow it from a neighbour of its batch. This
check parses every C and C++ source and every header of the project by
itself (-fsyntax-only: no code, no sanitizers, no optimisation), each with
the flags its own target compiles with.

Kept cheap enough for CI in two ways:
- A header that a checked source includes first (its own source, as a rule)
  has been parsed alone there; only the others get a file of their own.
- The standard library and GoogleTest, about half of each file's parsing,
  come from one precompiled header per set of flags, as the test build does
  for the tests: a file that borrows one of those from a neighbour is not
  caught (--no-pch parses them too). clang parses, where it is installed:
  it reads from a precompiled header only what a file uses, where GCC loads
  all of it each time, and the header holds the templates it uses already
  instantiated, which halves each file's time again.
CI runs it before its test build, which compiles each folder's sources as
one file as `make whole` parses them.

Usage: scripts/check-alone.py BUILD_DIR [-j JOBS] [--no-pch] [--gcc] [FILE...]
FILEs (source root relative) restrict the check to them, each header parsed
alone.
BUILD_DIR is a configured build with compile_commands.json (`make alone`
makes one). A header takes the flags of a source that includes it, else
of the sources beside it, or of the nearest folder above that has some.
"""

import argparse
import json
import os
import re
import shlex
import shutil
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


# Projects of their own, each built by its own test from a single source.
OWN_PROJECT = ("tests/subproject/",)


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


FIRST_INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
STD_INCLUDE = re.compile(r'^\s*#\s*include\s*<([a-z_]+)>')
# Flags that must match between a precompiled header and its users (GCC
# falls back to parsing the header when they do not, correct but slow): the
# language, code options, and the macros the standard library and GoogleTest
# read; the project's own macros appear in neither.
PCH_KEY_PREFIX = ("-std", "-f", "-m")
PCH_MACRO = re.compile(r"^-[DU](_|GTEST_)")


def quoted_includes(path):
    """Every header a source names in quotes, in order."""
    with open(os.path.join(ROOT, path), errors="replace") as f:
        return [m.group(1) for m in map(FIRST_INCLUDE.match, f) if m]


def first_include(path):
    """The header a source includes before any other line of code, or None."""
    in_comment = False
    with open(os.path.join(ROOT, path), errors="replace") as f:
        for line in f:
            text = line.strip()
            if in_comment:
                if "*/" in text:
                    in_comment = False
                    text = text.split("*/", 1)[1].strip()
                else:
                    continue
            if text.startswith("/*"):
                in_comment = "*/" not in text
                continue
            if not text or text.startswith("//"):
                continue
            m = FIRST_INCLUDE.match(text)
            return m.group(1) if m else None
    return None


def resolve(include, source, flags):
    """The tracked file an include names, as the compiler would find it."""
    dirs = [os.path.dirname(os.path.join(ROOT, source))]
    for i, a in enumerate(flags):
        if a == "-I" and i + 1 < len(flags):
            dirs.append(flags[i + 1])
        elif a.startswith("-I") and len(a) > 2:
            dirs.append(a[2:])
    for d in dirs:
        path = os.path.normpath(os.path.join(d, include))
        if path.startswith(ROOT + os.sep) and os.path.isfile(path):
            return os.path.relpath(path, ROOT)
    return None


def std_headers(files):
    """The standard headers the project includes, in a stable order."""
    found = set()
    for rel in files:
        with open(os.path.join(ROOT, rel), errors="replace") as f:
            for line in f:
                m = STD_INCLUDE.match(line)
                if m:
                    found.add(m.group(1))
    return sorted(found)


def with_compiler(flags, compiler):
    """The flags with the compiler (and its launcher) replaced."""
    if compiler is None:
        return flags
    rest = flags[1:]
    if rest and not rest[0].startswith("-"):
        rest = rest[1:]  # the compiler after a launcher
    return [compiler, "-Wno-unknown-warning-option"] + rest


def make_pchs(jobs, files, out_dir, pool, compiler):
    """One precompiled header per set of flags that matter to it; returns
    {key: path of the header to -include} and the seconds it took."""
    headers = std_headers(files)
    groups = {}
    for rel, (directory, flags), _ in jobs:
        if rel.endswith(".c"):
            continue
        key = pch_key(rel, flags)
        groups.setdefault(key, (directory, flags, rel.startswith("tests/")))
    os.makedirs(out_dir, exist_ok=True)

    def build(item):
        index, (key, (directory, flags, tests)) = item
        lines = ["#include <%s>" % h for h in headers]
        if tests:
            lines += ["#include <gtest/gtest.h>", "#include <gmock/gmock.h>"]
        header = os.path.join(out_dir, "alone_pch_%d.h" % index)
        with open(header, "w") as f:
            f.write("#pragma once\n" + "\n".join(lines) + "\n")
        cmd = [a for a in with_compiler(flags, compiler) if not a.startswith(("-D", "-U")) or PCH_MACRO.match(a)]
        if compiler:
            cmd.append("-fpch-instantiate-templates")
        cmd += ["-x", "c++-header", header, "-o", header + (".pch" if compiler else ".gch")]
        p = subprocess.run(cmd, cwd=directory, capture_output=True, text=True)
        if p.returncode != 0:
            sys.stderr.write("The precompiled header %s does not build:\n%s\n" % (header, p.stderr))
            return key, None
        return key, ["-include-pch", header + ".pch"] if compiler else ["-Winvalid-pch", "-include", header]

    return dict(pool.map(build, enumerate(sorted(groups.items()))))


def pch_key(rel, flags):
    macros = sorted(set(a for a in flags[1:] if PCH_MACRO.match(a)))
    return (rel.startswith("tests/"),) + tuple(a for a in flags[1:] if a.startswith(PCH_KEY_PREFIX)) + tuple(macros)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("only", nargs="*")
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--no-pch", action="store_true", help="parse the standard library and GoogleTest too")
    parser.add_argument("--gcc", action="store_true", help="parse with the build's own compiler")
    args = parser.parse_intermixed_args()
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

    files = tracked_files()
    # A header takes the flags of a source that includes it: a test helper
    # needs its test program's definitions and include folders, not those
    # of the library beside it.
    includer_flags = {}
    for rel in files:
        entry = by_source.get(rel)
        if entry is None or not rel.endswith(SOURCE_EXT):
            continue
        for include in quoted_includes(rel):
            header = resolve(include, rel, entry[1])
            if header is not None:
                includer_flags.setdefault(header, entry)
    if args.only:
        wanted = set(os.path.normpath(f) for f in args.only)
        files = [f for f in files if f in wanted]
    jobs = []
    unplaced = []
    headers = []
    covered = set()
    for rel in files:
        if rel.startswith(OWN_PROJECT):
            continue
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
            if rel.endswith(".cpp") and not args.only:
                first = first_include(rel)
                if first is not None:
                    header = resolve(first, rel, entry[1])
                    if header is not None:
                        covered.add(header)
        elif rel.endswith(HEADER_EXT):
            headers.append(rel)
    for rel in headers:
        if rel in covered:
            continue
        entry = includer_flags.get(rel) or folder_flags(rel)
        if entry is None:
            unplaced.append(rel)
            continue
        jobs.append((rel, entry, '#include "%s"\n' % os.path.join(ROOT, rel)))

    clang = None if args.gcc else shutil.which("clang++")
    start = time.monotonic()
    with ThreadPoolExecutor(max_workers=max(args.jobs, 1)) as pool:
        pchs = {} if args.no_pch else make_pchs(jobs, files, os.path.join(build, "alone_pch"), pool, clang)
        if any(p is None for p in pchs.values()):
            return 1

        def run(job):
            rel, (directory, flags), stdin = job
            c = rel.endswith(".c")
            compiler = clang and (shutil.which("clang") if c else clang)
            cmd = with_compiler(flags, compiler) + ["-fsyntax-only"]
            pch = None if c else pchs.get(pch_key(rel, flags))
            if pch is not None:
                cmd += pch
            if stdin is None:
                cmd.append(os.path.join(ROOT, rel))
            else:
                cmd += ["-x", "c++", "-"]
            p = subprocess.run(cmd, cwd=directory, input=stdin, capture_output=True, text=True)
            if p.returncode != 0 and compiler:
                # clang may lack a language feature the build's compiler
                # has: the build's compiler, without the header, decides.
                cmd = flags + ["-fsyntax-only"] + ([os.path.join(ROOT, rel)] if stdin is None else ["-x", "c++", "-"])
                p = subprocess.run(cmd, cwd=directory, input=stdin, capture_output=True, text=True)
            return rel, p.returncode, p.stderr

        failed = []
        for rel, rc, err in pool.map(run, jobs):
            if rc != 0:
                failed.append(rel)
                sys.stderr.write("%s does not compile on its own:\n%s\n" % (rel, err))
            elif "-Winvalid-pch" in err:
                # Correct still, but the check's time depends on it.
                failed.append(rel)
                sys.stderr.write("%s: the precompiled header was not used:\n%s\n" % (rel, err))
    seconds = time.monotonic() - start
    for rel in unplaced:
        sys.stderr.write("%s: no target of %s compiles its folder\n" % (rel, build))
    if failed or unplaced:
        sys.stderr.write("Compiling alone: %d of %d files fail, %d have no flags\n" %
                         (len(failed), len(jobs), len(unplaced)))
        return 1
    alone = sum(1 for job in jobs if job[2] is not None)
    print("Compiling alone: all %d sources and %d headers compile on their own (%d of the headers parsed "
          "first in their source; %.0f s, %d jobs)" % (len(jobs) - alone, len(headers), len(headers) - alone,
                                                      seconds, args.jobs))
    return 0


if __name__ == "__main__":
    sys.exit(main())
