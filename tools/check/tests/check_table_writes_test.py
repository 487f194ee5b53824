#!/usr/bin/env python3
"""Runs check_table_writes.py on small trees made here and checks what it reports.

    check_table_writes_test.py <path of check_table_writes.py>
"""
import os
import sys

from checker_tree import check_cases

CHECKER = os.path.abspath(sys.argv[1])


def main():
    # Cases: (what, files, expected exit status, expected lines)
    cases = [
        ("the table layer and the engine may call both",
         {"editor/data/tables/Write.cpp": "void f(T& t) { t.write_field(0, x); t.append_blank(); }\n",
          "platform/dbf/src/table.cpp": "void g(T* t) { t->append_blank(); }\n",
          "engine/tables/x.cpp": "void h(T& t) { t.write_field(1, y); }\n"}, 0, []),
        ("a model writer that calls the engine is named, line by line",
         {"editor/model/records/Status.cpp": "// t.write_field(0, x) in a comment\nvoid f(T* t)\n{\n"
                                             "    t->write_field(i, s);\n    t -> append_blank ();\n}\n"},
         1, ["editor/model/records/Status.cpp:4: write_field outside the table layer",
             "editor/model/records/Status.cpp:5: append_blank outside the table layer"]),
        ("tests, test support, benchmarks and tools build fixtures freely",
         {"editor/app/tests/ListTest.cpp": "void f(T& t) { t.append_blank(); }\n",
          "editor/model/testsupport/Rows.h": "inline void f(T& t) { t.write_field(0, x); }\n",
          "editor/exchange/session/bench/Bench.cpp": "void f(T& t) { t.append_blank(); }\n",
          "tools/dbfutil/dbfutil.cpp": "void f(T& t) { t.write_field(0, x); }\n"}, 0, []),
        ("another part of editor/data is not the table layer",
         {"editor/data/tableset/Rows.cpp": "/* t.append_blank() */ void f(T& t) { t.append_blank(); }\n"},
         1, ["editor/data/tableset/Rows.cpp:1: append_blank outside the table layer"]),
        ("the wrapper's own name is no call of the engine",
         {"editor/app/dialogs/List.cpp": "void f(T& t) { storage::AppendBlankRecord(t); SetFieldText(t, a, b); }\n"},
         0, []),
    ]
    return check_cases(CHECKER, cases)


if __name__ == "__main__":
    sys.exit(main())
