#!/usr/bin/env python3
"""The programs that talk over the launcher sockets load no network library: no library the
dynamic linker loads for a program given (ldd: its own needs and theirs) may be QtNetwork, whose
chain (Kerberos, libproxy) costs every start of the editor several million instructions."""
import subprocess
import sys

REFUSED = ("libQt6Network.so",)


def loaded_libraries(program):
    """The libraries the dynamic linker loads for the program."""
    listing = subprocess.run(["ldd", program], capture_output=True, text=True, check=True).stdout
    return [line.split()[0] for line in listing.splitlines() if line.strip()]


def main():
    failures = []
    for program in sys.argv[1:]:
        loaded = loaded_libraries(program)
        if "libQt6Core.so.6" not in loaded:
            failures.append(f"{program}: ldd does not list Qt Core, so the check would prove nothing: {loaded}")
        for library in loaded:
            if library.startswith(REFUSED):
                failures.append(f"{program} loads {library}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
