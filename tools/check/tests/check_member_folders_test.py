#!/usr/bin/env python3
"""Runs check_member_folders.py on small trees made here and checks what it reports.

    check_member_folders_test.py <path of check_member_folders.py>
"""
import os
import sys

from checker_tree import run_on_tree

CHECKER = os.path.abspath(sys.argv[1])

# A class in a low folder whose members are all defined beside it, in every form the reading
# must see through: a namespace, a nested class, a template, operators, a constructor with
# initialisers, a destructor, a trailing return type; and a higher folder that only calls them.
CLEAN = {
    "editor/low/Thing.h": """#pragma once
namespace tevra::low {
class Thing {
public:
    Thing(int size);
    ~Thing();
    struct Part { int width() const; };
    bool operator==(const Thing& other) const;
    int operator()(int) const;
    explicit operator bool() const;
    auto size() const -> int;
    template <typename T> T as() const;
private:
    int size_;
    int parts_[2];
};
template <typename T> T Thing::as() const { return T(size_); }
}  // namespace tevra::low
""",
    "editor/low/Thing.cpp": """#include "editor/low/Thing.h"
namespace tevra::low {
Thing::Thing(int size) : size_(size), parts_{1, 2} {
    const char* text = "Other::fake() { }";  // a string is no definition
}
Thing::~Thing() = default;
int Thing::Part::width() const { return 1; }
bool Thing::operator==(const Thing& other) const { return size_ == other.size_; }
int Thing::operator()(int x) const { return x; }
Thing::operator bool() const { return size_ != 0; }
auto Thing::size() const -> int { return size_; }
}
""",
    "editor/high/User.cpp": """#include "editor/low/Thing.h"
namespace tevra::high {
int Use() {
    tevra::low::Thing thing(3);
    return thing.size() + low::Thing::Part{}.width();
}
int Free::helper(int);  // a declaration, not a body
}
""",
    "editor/high/tests/ThingTest.cpp": """#include "editor/low/Thing.h"
namespace tevra::low { int Thing::Part::width() const; }
""",
}

# Each case: what it adds to the clean tree, the exit status, the lines naming breaches.
CASES = [
    ("a clean tree", {}, 0, []),
    ("a member body in a higher folder",
     {"editor/high/Reach.cpp": """#include "editor/low/Thing.h"
namespace tevra::low {
int Thing::Part::width() const { return 2; }
}
using namespace tevra;
bool low::Thing::operator==(const Thing&) const { return true; }
"""}, 1,
     ["member: editor/high/Reach.cpp: tevra::low::Thing::operator== is defined outside editor/low",
      "member: editor/high/Reach.cpp: tevra::low::Thing::Part::width is defined outside editor/low"]),
    ("a constructor, destructor and template body in the viewer",
     {"viewer/v/View.h": "namespace tevra::v { template <class T> class View { public: View(); ~View(); }; }\n",
      "viewer/w/ViewBodies.cpp": """namespace tevra::v {
template <class T> View<T>::View() {}
template <class T> View<T>::~View() {}
}
"""}, 1,
     ["member: viewer/w/ViewBodies.cpp: tevra::v::View::View is defined outside viewer/v",
      "member: viewer/w/ViewBodies.cpp: tevra::v::View::~View is defined outside viewer/v"]),
    ("a breach on the allowed list",
     {"editor/high/Reach.cpp": "namespace tevra::low { int Thing::Part::width() const { return 2; } }\n",
      "allowed.txt": "# why each stays\neditor/high/Reach.cpp tevra::low::Thing::Part::* -- kept for the trial\n"},
     0, []),
    ("an allowed entry naming several members, one of them not the breach's",
     {"editor/high/Reach.cpp": """namespace tevra::low {
int Thing::Part::width() const { return 2; }
bool Thing::operator==(const Thing&) const { return true; }
auto Thing::size() const -> int { return 0; }
}
""",
      "allowed.txt": "editor/high/*.cpp tevra::low::Thing::{operator==,size} -- kept for the trial\n"},
     1, ["member: editor/high/Reach.cpp: tevra::low::Thing::Part::width is defined outside editor/low"]),
    ("an allowed entry without a reason",
     {"editor/high/Reach.cpp": "namespace tevra::low { int Thing::Part::width() const { return 2; } }\n",
      "allowed.txt": "editor/high/Reach.cpp tevra::low::Thing::Part::width\n"},
     1, ["member: editor/high/Reach.cpp: tevra::low::Thing::Part::width is defined outside editor/low"]),
]


def main():
    failures = 0
    for name, extra, status, expected in CASES:
        code, lines = run_on_tree(CHECKER, {**CLEAN, **extra}, allowed="allowed.txt")
        found = [line for line in lines if line.startswith("member: ")]
        if code != status or found != expected:
            failures += 1
            print(f"FAIL {name}: status {code} (wanted {status})")
            print("  got:\n    " + "\n    ".join(lines))
            print("  wanted:\n    " + "\n    ".join(expected))
        else:
            print(f"ok   {name}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
