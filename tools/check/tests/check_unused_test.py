#!/usr/bin/env python3
"""Runs check_unused.py on small trees made here and checks what it reports.

    check_unused_test.py <path of check_unused.py>
"""
import os
import sys

from checker_tree import check_cases

CHECKER = os.path.abspath(sys.argv[1])

WIDGET_H = """#pragma once
class Widget {
public:
    Widget();
    ~Widget();
    int size() const;
    void resize(int width);
private:
    int width_ = 0;
};
"""
WIDGET_CPP = """#include "Widget.h"
Widget::Widget() {}
Widget::~Widget() {}
int Widget::size() const { return width_; }
void Widget::resize(int width) { width_ = width; }
"""


def main():
    widget_used = "#include \"Widget.h\"\nint main() { Widget w; w.resize(2); return w.size(); }\n"
    # Two names only a test uses, both on the test-only list.
    two_probes = {"a/Probe.h": "#pragma once\nstruct Probe {\n    int shown() const { return 1; }\n"
                               "    int kept() const { return 2; }\n};\n",
                  "a/main.cpp": "#include \"Probe.h\"\nint main() { Probe p; (void)p; }\n",
                  "a/tests/ProbeTest.cpp": "#include \"Probe.h\"\nint t() { Probe p; return p.shown() + p.kept(); }\n",
                  "test-only.txt": "shown -- hook: a state probe\nkept -- hook: another\n"}
    # Cases: (what, files, allow-list text, expected exit status, expected lines)
    cases = [
        ("a class whose members are all called passes",
         {"a/Widget.h": WIDGET_H, "a/Widget.cpp": WIDGET_CPP, "a/main.cpp": widget_used}, "", 0, []),
        ("a member declared and defined but never called is named; its definition is no use",
         {"a/Widget.h": WIDGET_H, "a/Widget.cpp": WIDGET_CPP,
          "a/main.cpp": "#include \"Widget.h\"\nint main() { Widget w; return w.size(); }\n"},
         "", 1, ["unused: resize (declared in a/Widget.h)"]),
        ("a call in a comment or an #include of its header is no use; constructors do not use their class",
         {"a/Widget.h": WIDGET_H, "a/Widget.cpp": WIDGET_CPP,
          "a/main.cpp": "#include \"Widget.h\"\n// Widget w; w.resize(1); w.size();\n/* Widget */ int main() {}\n"},
         "", 1, ["unused: Widget (declared in a/Widget.h)", "unused: resize (declared in a/Widget.h)",
                   "unused: size (declared in a/Widget.h)"]),
        ("a call, a pointer to member, a macro's body and a CMake file are uses",
         {"a/Api.h": "#pragma once\nvoid viaCall();\nstruct Api { void slot(); };\nint viaMacro();\n"
                     "inline constexpr int kViaCMake = 1;\n",
          "a/Api.cpp": "#include \"Api.h\"\nvoid viaCall() {}\nvoid Api::slot() {}\nint viaMacro() { return 1; }\n"
                       "#define CALL_IT viaMacro()\nint run() { viaCall(); auto p = &Api::slot; (void)p; return CALL_IT; }\n",
          "a/CMakeLists.txt": "target_compile_definitions(x PRIVATE USE=kViaCMake)\n"}, "", 0, []),
        ("a product member only a test calls is named, wherever the test lies (tests, testsupport, bench, "
         "fuzz); a test helper only tests call is not",
         {"a/Counter.h": "#pragma once\nstruct Counter {\n    void add();\n    int count() const { return n_; }\n"
                         "    int peak() const { return n_; }\n    int last() const { return n_; }\n"
                         "    int total() const { return n_; }\nprivate:\n    int n_ = 0;\n};\n",
          "a/Counter.cpp": "#include \"Counter.h\"\nvoid Counter::add() { ++n_; }\n",
          "a/main.cpp": "#include \"Counter.h\"\nint main() { Counter c; c.add(); }\n",
          "a/tests/CounterTest.cpp": "#include \"Counter.h\"\n#include \"a/testsupport/Probe.h\"\n"
                                     "int t() { Counter c; return c.count() + probe(); }\n",
          "a/testsupport/Probe.h": "#pragma once\nint probe();\n",
          "a/testsupport/Probe.cpp": "#include \"Probe.h\"\nint probe() { Counter c; return c.peak(); }\n",
          "a/bench/CounterBench.cpp": "#include \"Counter.h\"\nint b() { Counter c; return c.last(); }\n",
          "a/fuzz/CounterFuzz.cpp": "#include \"Counter.h\"\nint f() { Counter c; return c.total(); }\n"},
         "", 1, ["only tests use: count (declared in a/Counter.h)", "only tests use: last (declared in a/Counter.h)",
                 "only tests use: peak (declared in a/Counter.h)", "only tests use: total (declared in a/Counter.h)"]),
        ("a window's control handed to its tests passes; a listed test-only name passes, a listed one the "
         "product uses is named",
         {"a/Dialog.h": "#pragma once\nclass QPushButton;\nclass Dialog {\npublic:\n"
                        "    QPushButton* okButton() const { return ok_; }\n    int shown() const { return 1; }\n"
                        "    int used() const { return 2; }\nprivate:\n    QPushButton* ok_ = nullptr;\n};\n",
          "a/main.cpp": "#include \"Dialog.h\"\nint main() { Dialog d; return d.used(); }\n",
          "a/tests/DialogTest.cpp": "#include \"Dialog.h\"\nint t() { Dialog d; d.okButton(); return d.shown(); }\n",
          "test-only.txt": "shown -- hook: a state probe\nused -- api: no longer test-only\n"},
         "", 1, ["allowed: line 2 of test-only.txt names used, which the product uses or nothing declares"]),
        ("a test-only line must say whether it is a hook or an interface",
         {"a/Dialog.h": "#pragma once\nclass Dialog {\npublic:\n    int shown() const { return 1; }\n"
                        "    int kept() const { return 2; }\n    int other() const { return 3; }\n};\n",
          "a/main.cpp": "#include \"Dialog.h\"\nint main() { Dialog d; (void)d; }\n",
          "a/tests/DialogTest.cpp": "#include \"Dialog.h\"\n"
                                    "int t() { Dialog d; return d.shown() + d.kept() + d.other(); }\n",
          "test-only.txt": "shown -- api: a library's call\nkept -- a state probe\nother -- probe: of a state\n"},
         "", 1, ["allowed: line 2 of test-only.txt needs its kind (hook: or api: or unwired:) before the reason: "
                 "kept -- a state probe",
                 "allowed: line 3 of test-only.txt needs its kind (hook: or api: or unwired:) before the reason: "
                 "other -- probe: of a state",
                 "only tests use: kept (declared in a/Dialog.h)", "only tests use: other (declared in a/Dialog.h)"]),
        ("a function's own body keeps it no more than a recursion or its overloads calling each other: "
         "a pair only a test calls, and a pair nothing calls, are named; a pair called by the product passes",
         {"a/Heat.h": "#pragma once\nstruct Terms { float k = 1; };\n"
                      "float transfer(const Terms& t, float flow);\nfloat transfer(float flow);\n"
                      "int depth(int n);\nint depth(int n, int limit);\n"
                      "float used(float flow);\nfloat used(const Terms& t, float flow);\n",
          "a/Heat.cpp": "#include \"Heat.h\"\nfloat transfer(const Terms& t, float flow) { return t.k * flow; }\n"
                        "float transfer(float flow) { Terms t; return transfer(t, flow); }\n"
                        "int depth(int n) { return n > 0 ? depth(n - 1, 9) : 0; }\n"
                        "int depth(int n, int limit) { return n > limit ? 0 : depth(n); }\n"
                        "float used(const Terms& t, float flow) { return t.k + flow; }\n"
                        "float used(float flow) { return used(Terms{}, flow); }\n",
          "a/main.cpp": "#include \"Heat.h\"\nint main() { return static_cast<int>(used(2)); }\n",
          "a/tests/HeatTest.cpp": "#include \"Heat.h\"\nfloat t() { return transfer(2); }\n"},
         "", 1, ["unused: depth (declared in a/Heat.h)", "only tests use: transfer (declared in a/Heat.h)"]),
        ("an override of a base outside the tree is called by it; an unused virtual of ours is named",
         {"a/View.h": "#pragma once\n#include <QWidget>\n"
                      "class Base { public:\n    virtual void draw() = 0;\n    virtual ~Base();\n};\n"
                      "class View : public QWidget, public Base {\npublic:\n"
                      "    void paintEvent(QPaintEvent*) override;\n    void draw() override;\n};\n",
          "a/View.cpp": "#include \"View.h\"\nvoid View::paintEvent(QPaintEvent*) {}\nvoid View::draw() {}\n"
                        "int main() { View v; Base& b = v; (void)b; }\n"},
         "", 1, ["unused: draw (declared in a/View.h)"]),
        ("a constant used only as an array bound in a member is used; a data member nothing reads is named",
         {"a/Table.h": "#pragma once\ninline constexpr int kCount = 2;\nstruct Table {\n"
                       "    int cells[kCount] = {0, 0};\n    int spare = 0;\n};\n",
          "a/main.cpp": "#include \"Table.h\"\nint main() { Table t; return t.cells[0]; }\n"},
         "", 1, ["unused: spare (declared in a/Table.h)"]),
        ("a plain enum's name may go unused; an enumerator nothing names is named",
         {"a/Kinds.h": "#pragma once\nenum Kind : int { kFirst = 1, kSecond = 2 };\n"
                       "enum class Mode { On, Off };\n",
          "a/main.cpp": "#include \"Kinds.h\"\nint main() { return kFirst + static_cast<int>(Mode::On); }\n"},
         "", 1, ["unused: Off (declared in a/Kinds.h)", "unused: kSecond (declared in a/Kinds.h)"]),
        ("the test-only list holds no more names than its ceiling, and the ceiling comes down with it",
         {**two_probes, "ceiling.txt": "# the most names\n1\n"},
         "", 1, ["test-only.txt holds 2 names, more than the 1 of ceiling.txt: the list only shrinks (a name only "
                 "tests use goes, or the product comes to use it)"]),
        ("a test-only list shorter than its ceiling asks for the ceiling to come down",
         {**two_probes, "ceiling.txt": "3\n"},
         "", 1, ["test-only.txt holds 2 names, fewer than the 3 of ceiling.txt: lower it to 2, so that the list "
                 "cannot grow back"]),
        ("a test-only list as long as its ceiling passes",
         {**two_probes, "ceiling.txt": "# the most names\n2\n"}, "", 0, []),
        ("an allowed name with a reason passes",
         {"a/Widget.h": WIDGET_H, "a/Widget.cpp": WIDGET_CPP,
          "a/main.cpp": "#include \"Widget.h\"\nint main() { Widget w; return w.size(); }\n"},
         "# comment\nresize -- kept for a reason\n", 0, []),
        ("an allowed name that is used, and a line without a reason, are named",
         {"a/Widget.h": WIDGET_H, "a/Widget.cpp": WIDGET_CPP, "a/main.cpp": widget_used},
         "size -- no longer unused\nresize\n", 1,
         ["allowed: line 2 of allowed.txt needs '<name> -- <reason>': resize",
          "allowed: line 1 names size, which is used or no longer declared"]),
    ]
    # The allow-list of each case is the file allowed.txt of its tree.
    # The test-only list of each case is its file test-only.txt, empty unless the case gives one, and
    # its ceiling the file ceiling.txt, none unless the case gives one.
    return check_cases(CHECKER, [(what, {"test-only.txt": "", **files, "allowed.txt": allowed}, status, lines)
                                 for what, files, allowed, status, lines in cases], allowed="allowed.txt",
                       options={"--test-only-allowed": "test-only.txt", "--test-only-ceiling": "ceiling.txt"})


if __name__ == "__main__":
    sys.exit(main())
