#!/usr/bin/env python3
"""check_test_links.py on a made-up build: a test that includes the header of a
library it links passes, one that includes the header of a library it does not
link is named with that library, a header-only header needs nothing, and a test
whose include check has not run is named too.

    check_test_links_test.py <check_test_links.py>
"""
import os
import stat
import subprocess
import sys
import tempfile

DEPS = """obj/a/CMakeFiles/good_tests_includes.dir/Unity/unity_0_cxx.cxx.o: #deps 3, deps mtime 1 (VALID)
    {src}/a/tests/GoodTest.cpp
    {src}/a/Linked.h
    {src}/a/HeaderOnly.h

obj/b/CMakeFiles/bad_tests_includes.dir/Unity/unity_0_cxx.cxx.o: #deps 2, deps mtime 1 (VALID)
    {src}/b/tests/BadTest.cpp
    {src}/c/Unlinked.h

"""


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


def main():
    checker = sys.argv[1]
    with tempfile.TemporaryDirectory() as root:
        src, build, tools = (os.path.join(root, name) for name in ("src", "build", "tools"))
        write(os.path.join(tools, "deps.txt"), DEPS.format(src=src))
        ninja = os.path.join(tools, "ninja")
        write(ninja, f"#!/bin/sh\ncat {tools}/deps.txt\n")
        os.chmod(ninja, os.stat(ninja).st_mode | stat.S_IEXEC)
        links = os.path.join(build, "test-links")
        write(os.path.join(links, "libraries.txt"),
              f"lib_a {src}/a/Linked.cpp\nlib_c {src}/c/Unlinked.cpp\nlib_a {src}/a/Other.cpp\n")
        write(os.path.join(links, "good_tests.txt"),
              f"{build}/obj/a/CMakeFiles/good_tests_includes.dir\nlib_a\n")
        write(os.path.join(links, "bad_tests.txt"),
              f"{build}/obj/b/CMakeFiles/bad_tests_includes.dir\nlib_a\n")
        write(os.path.join(links, "unbuilt_tests.txt"),
              f"{build}/obj/d/CMakeFiles/unbuilt_tests_includes.dir\nlib_a\n")
        environment = dict(os.environ, PATH=tools + os.pathsep + os.environ["PATH"])
        run = subprocess.run([sys.executable, checker, build], capture_output=True, text=True,
                             env=environment)
        lines = run.stdout.splitlines()
        expected = [
            f"bad_tests: includes {src}/c/Unlinked.h of lib_c, which it does not link",
            "unbuilt_tests: its include check has not run (build it first)",
            "2 joined tests checked, 2 faults",
        ]
        if run.returncode != 1 or lines != expected:
            print(f"exit status {run.returncode}, output:\n{run.stdout}{run.stderr}")
            print("expected exit status 1 and:\n" + "\n".join(expected))
            return 1
    print("check_test_links.py names the missing library and the unbuilt check, and only those")
    return 0


if __name__ == "__main__":
    sys.exit(main())
