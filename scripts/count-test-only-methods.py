#!/usr/bin/env python3
"""Counts the public methods of the game's largest classes that the product
never calls: those only tests, benchmarks or fuzz targets reach, or nothing.

A public operation should exist because the game uses it; staging helpers
belong in the tests' support code. The count is by name: a method counts as
used when its name is called (or its address taken) anywhere in the
product's sources (every library, the shell and the content tool) other than
its own declaration and out-of-line definition. A name shared with another
class's method used by the product therefore counts as used: the figure is a
lower bound, and the same rule before and after a change.

    scripts/count-test-only-methods.py              the game's seven largest classes
    scripts/count-test-only-methods.py --classes A B  these classes
    scripts/count-test-only-methods.py --list       name each unused method
    scripts/count-test-only-methods.py --max N      fail when more than N
"""

import argparse
import os
import re
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
PRODUCT = ["Win32Fakery", "ImageLib", "DataLib", "DiffArcLib", "TandoAppFramework",
           "MacDynamicContentLib", "LinuxShell", "Galvor", "tools"]
CLASS_HEADERS = "Galvor"
# The seven largest classes of the game's code, by lines: the rules, the
# level session and its play field, the application, the overlay, the
# characters and the shot search.
LARGEST = ["LogicMgr", "Board", "PlayField", "GalvorApp", "InterfaceMgr", "CharacterMgr", "AIMgr"]

CLASS_RE = re.compile(r"^\s*(?:class|struct)\s+(?:\w+\s+)*?(\w+)\s*(?:final\s*)?(?::[^{;]*)?\{")
ACCESS_RE = re.compile(r"^\s*(public|protected|private)\s*:")
# A declaration whose first parenthesis follows a name: a function, not a
# data member with a braced or parenthesised initialiser after '='.
METHOD_RE = re.compile(r"(?:^|[\s*&~:>])(operator\s*\S+|~?\w+)\s*\(")
SKIP_WORDS = {"if", "for", "while", "switch", "return", "sizeof", "decltype", "static_assert",
              "alignas", "noexcept", "requires", "defined", "using", "typedef", "template"}


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    text = re.sub(r"//[^\n]*", "", text)
    return re.sub(r'"(?:\\.|[^"\\\n])*"', '""', text)


def source_files(folders):
    for folder in folders:
        for dirpath, _, files in os.walk(os.path.join(ROOT, folder)):
            for name in files:
                if name.endswith((".cpp", ".h", ".hpp", ".cc", ".inl")):
                    yield os.path.join(dirpath, name)


def classes_in(path):
    """Yields (class, [public method names]) for each class body at any depth."""
    text = strip_comments(open(path, encoding="utf-8", errors="replace").read())
    lines = text.split("\n")
    stack = []  # [class name or None, access, depth at open, pending statement]
    depth = 0
    found = {}
    statement = ""
    for line in lines:
        m = CLASS_RE.match(line)
        if m and not line.rstrip().endswith(";"):
            default = "public" if re.match(r"^\s*struct\b", line) else "private"
            stack.append([m.group(1), default, depth + 1])
            found.setdefault(m.group(1), set())
            depth += line.count("{") - line.count("}")
            statement = ""
            continue
        a = ACCESS_RE.match(line)
        if a and stack and depth == stack[-1][2]:
            stack[-1][1] = a.group(1)
            line = line[a.end():]
        if stack and depth == stack[-1][2] and stack[-1][1] == "public":
            statement += " " + line
            # A declaration ends at ';' or at the body's '{' of an inline method.
            cut = min([i for i in (statement.find(";"), statement.find("{")) if i >= 0], default=-1)
            if cut >= 0:
                decl = statement[:cut]
                statement = ""
                if "(" in decl and not re.search(r"^\s*(friend|using|typedef|enum)\b", decl):
                    head = decl.split("=")[0] if "operator" not in decl else decl
                    mm = METHOD_RE.search(head)
                    if mm:
                        name = re.sub(r"\s+", "", mm.group(1))
                        cls = stack[-1][0]
                        if name not in SKIP_WORDS and name.lstrip("~") != cls and not name.startswith("operator"):
                            found[cls].add(name)
        else:
            statement = ""
        depth += line.count("{") - line.count("}")
        while stack and depth < stack[-1][2]:
            stack.pop()
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--classes", nargs="*")
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--max", type=int)
    args = parser.parse_args()

    classes = {}
    for path in source_files([CLASS_HEADERS]):
        if path.endswith(".h"):
            for cls, methods in classes_in(path).items():
                classes.setdefault(cls, set()).update(methods)

    chosen = args.classes or LARGEST
    product = {p: strip_comments(open(p, encoding="utf-8", errors="replace").read())
               for p in source_files(PRODUCT)}
    words = {p: set(re.findall(r"\w+", text)) for p, text in product.items()}

    total = 0
    for cls in chosen:
        unused = []
        for name in sorted(classes.get(cls, ())):
            call = re.compile(r"(?<![\w:])(?:\w+::)*" + re.escape(name) + r"\b\s*[(<]|[&:]" + re.escape(name) + r"\b(?!\s*\()")
            defn = re.compile(r"\b" + re.escape(cls) + r"::" + re.escape(name) + r"\s*\(")
            uses = 0
            for path, text in product.items():
                if name not in words[path]:
                    continue
                for m in call.finditer(text):
                    start = text.rfind("\n", 0, m.start()) + 1
                    line = text[start:text.find("\n", m.end())]
                    if defn.search(line) and not line.rstrip().endswith(";"):
                        continue  # its own out-of-line definition
                    uses += 1
            # The declaration in the class itself is one hit.
            if uses <= 1:
                unused.append(name)
        total += len(unused)
        print(f"{cls}: {len(classes.get(cls, ()))} public methods, {len(unused)} unused by the product")
        if args.list:
            for name in unused:
                print(f"    {name}")
    print(f"total: {total}")
    if args.max is not None and total > args.max:
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
