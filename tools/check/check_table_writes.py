#!/usr/bin/env python3
"""Checks that record fields are written and records appended only by the editor's table layer.

    check_table_writes.py <source root>

The table engine's `write_field` and `append_blank` write a record without the checks and the
reports of the one field writer (editor/data/tables: `storage::SetFieldText`,
`storage::AppendBlankRecord`, the record copies). A product source anywhere else that calls them
writes past those checks: a refused write would go unseen. Sources under platform/dbf (the
engine itself), engine/ (the calculation engine's own table code), tools/ and test folders
("tests", "testsupport", "bench", "fuzz", files named *Test/*_test) are not checked.

Exits 1 with one line per call found: path:line: the call.
"""
import os
import re
import sys

ALLOWED_FOLDERS = ("editor/data/tables/",)
UNCHECKED_FOLDERS = ("platform/dbf/", "engine/", "tools/")
TEST_FOLDERS = {"tests", "testsupport", "bench", "fuzz"}
SKIPPED_FOLDERS = {".git", "Testing"}
# A call of either engine member on an object or pointer: `table.write_field(`, `t->append_blank(`.
CALL = re.compile(r"(?:\.|->)\s*(write_field|append_blank)\s*\(")
COMMENT = re.compile(r"//.*?$|/\*.*?\*/", re.MULTILINE | re.DOTALL)


def is_checked(relative_path):
    parts = relative_path.split("/")
    if TEST_FOLDERS.intersection(parts[:-1]):
        return False
    stem = os.path.splitext(parts[-1])[0]
    if stem.endswith(("Test", "Tests", "_test", "_tests")):
        return False
    return not relative_path.startswith(UNCHECKED_FOLDERS + ALLOWED_FOLDERS)


def stray_calls(root):
    found = []
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = sorted(s for s in subfolders if not (s.startswith("build") or s in SKIPPED_FOLDERS))
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            relative = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
            if not is_checked(relative):
                continue
            with open(os.path.join(root, relative), encoding="utf-8", errors="replace") as source:
                text = source.read()
            # Comments are blanked out, line breaks kept, so that line numbers stay right.
            code = COMMENT.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)
            for match in CALL.finditer(code):
                line = code.count("\n", 0, match.start()) + 1
                found.append(f"{relative}:{line}: {match.group(1)} outside the table layer")
    return found


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    breaches = stray_calls(sys.argv[1])
    for breach in breaches:
        print(breach)
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main())
