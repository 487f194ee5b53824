#!/usr/bin/python3
"""netcalc uses none of the C++ library's file system, stream or locale code.

netcalc links statically (release build): one use of std::filesystem, a
string stream or a std::locale anywhere on its path brings the library's
whole stream and locale machinery into the program, about a megabyte of code
and some 2,000 pointers it relocates at every start (some 17,000
instructions of a demo run). The program's symbol table says whether any of
it is there: defined in the static program, or referenced from the shared
library in the sanitizer build.

usage: netcalc_runtime_parts_test.py NETCALC
"""
import re
import subprocess
import sys

NETCALC = sys.argv[1]
FORBIDDEN = re.compile(
    r"std::(?:__cxx11::)?(?:filesystem::|locale\b|ios_base\b|basic_ios<|basic_filebuf<|basic_stringbuf<"
    r"|basic_[io]?stringstream<|basic_[io]?fstream<|basic_istream<|basic_ostream<|codecvt<)"
)

symbols = subprocess.run(["nm", "-C", NETCALC], check=True, capture_output=True, text=True).stdout.splitlines()
found = sorted({line.split(" ", 2)[-1] for line in symbols if FORBIDDEN.search(line)})
for name in found[:20]:
    print(f"FAIL: netcalc carries {name}")
if found:
    print(f"{len(found)} symbols of the C++ library's file system, stream or locale code in {NETCALC}")
    sys.exit(1)
print(f"netcalc carries no file system, stream or locale code of the C++ library ({len(symbols)} symbols)")
