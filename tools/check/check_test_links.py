#!/usr/bin/env python3
"""Names each joined test that includes a header of a library it does not link.

The sanitized build links the tests of one label into one program, which links
what all of them name; a test that calls a library it does not name links
there and fails only in the release build, where it is a program of its own.
A header whose source file of the same name is compiled into a library stands
for that library (a header without one needs nothing linked).

    check_test_links.py <build directory>

Reads <build>/test-links/ (cmake/TevraTestDependencies.cmake writes it at
configuration) and the headers each test's include check found, which Ninja
keeps in its log of dependencies (ninja -t deps). Exits 1 when a test misses
a library.
"""
import os
import subprocess
import sys


def read_libraries(path):
    """The library that compiles each source file, by the file's path without extension."""
    libraries = {}
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            target, _, source = line.strip().partition(" ")
            if source:
                libraries[os.path.splitext(source)[0]] = target
    return libraries


def headers_by_output(build):
    """The files each output of the build was made from, as Ninja recorded them."""
    listing = subprocess.run(["ninja", "-C", build, "-t", "deps"], check=True,
                             capture_output=True, text=True).stdout
    found = {}
    current = None
    for line in listing.splitlines():
        if line and not line[0].isspace():
            output = os.path.normpath(os.path.join(build, line.split(":")[0]))
            current = found.setdefault(output, set())
        elif line.strip() and current is not None:
            current.add(os.path.normpath(line.strip()))
    return found


def headers_found(check_folder, outputs):
    """Every file the outputs under check_folder were made from."""
    headers = set()
    for output, files in outputs.items():
        if output.startswith(check_folder + os.sep):
            headers |= files
    return headers


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    build = os.path.abspath(sys.argv[1])
    outputs = headers_by_output(build)
    folder = os.path.join(build, "test-links")
    libraries = read_libraries(os.path.join(folder, "libraries.txt"))
    faults = []
    checked = 0
    for name in sorted(os.listdir(folder)):
        if name == "libraries.txt" or not name.endswith(".txt"):
            continue
        test = name[:-4]
        with open(os.path.join(folder, name), encoding="utf-8") as lines:
            check_folder, *linked = [line.strip() for line in lines if line.strip()]
        headers = headers_found(os.path.normpath(check_folder), outputs)
        if not headers:
            faults.append(f"{test}: its include check has not run (build it first)")
            continue
        checked += 1
        for header in sorted(headers):
            stem, extension = os.path.splitext(header)
            library = libraries.get(stem)
            if extension in (".h", ".hpp") and library and library not in linked:
                faults.append(f"{test}: includes {header} of {library}, which it does not link")
    for fault in faults:
        print(fault)
    print(f"{checked} joined tests checked, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
