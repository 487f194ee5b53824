#!/usr/bin/env python3
"""Finds member functions defined in another folder than the header that declares their class.

    check_member_folders.py <source root> [--allowed <file>] [--count]

A class lives in the folder of its header: its member functions are defined there (in the
header or in a source beside it). A body in a folder above reaches into the class from outside,
and the folder's target then needs the folders above it to link. The check reads every class,
struct and union declared under editor/ and viewer/ (nested ones as Outer::Inner, within their
namespaces) and every out-of-class definition `Class::member(...) {` in the sources there (test
folders aside), and names each definition whose file is not in the folder of the class's header.

Each breach is counted once per class, member and file (overloads together). A breach on the
allowed list (member-folders-allowed.txt beside this script unless --allowed names another) is
accepted; the list gives a reason beside each entry. The check fails when any other breach is
found or an entry has no reason; entries that match nothing are named, so the list is kept short.
"""
import fnmatch
import os
import re
import sys

AREAS = ("editor", "viewer")
SKIPPED_FOLDERS = {"tests", "bench"}
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")

TOKEN = re.compile(r"""
    (?P<str>"")
  | (?P<id>[A-Za-z_]\w*)
  | (?P<num>\.?\d(?:[\w.']|[eEpP][+-])*)
  | (?P<op>::|->\*?|\.\.\.|<<=|>>=|<=>|[<>=!+\-*/%&|^]=|&&|\|\||\+\+|--|<<|>>|[{}()\[\];:,.<>=!~+\-*/%&|^?])
""", re.VERBOSE)


def strip_source(text):
    """The text without comments, preprocessor lines, string and character literals."""
    out = []
    i, n = 0, len(text)
    at_line_start = True
    while i < n:
        c = text[i]
        if c == "\n":
            out.append(c)
            at_line_start = True
            i += 1
            continue
        if at_line_start and c in " \t":
            out.append(c)
            i += 1
            continue
        if at_line_start and c == "#":
            # A directive, with its continued lines.
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    i += 2
                    out.append("\n")
                    continue
                if text.startswith("/*", i):
                    end = text.find("*/", i + 2)
                    end = n if end < 0 else end + 2
                    out.append("\n" * text.count("\n", i, end))
                    i = end
                    continue
                i += 1
            continue
        at_line_start = False
        if text.startswith("//", i):
            end = text.find("\n", i)
            i = n if end < 0 else end
            continue
        if text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(" " + "\n" * text.count("\n", i, end))
            i = end
            continue
        raw = re.match(r'(?:u8|[uUL])?R"([^()\\\s]{0,16})\(', text[i:i + 24])
        if raw and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            close = ")" + raw.group(1) + '"'
            end = text.find(close, i + raw.end())
            end = n if end < 0 else end + len(close)
            out.append(' "" ' + "\n" * text.count("\n", i, end))
            i = end
            continue
        if c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum():
                i += 1          # a digit separator: 1'000
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(' "" ')
            i = j + 1
            continue
        out.append(c)
        i += 1
    return "".join(out)


def tokenize(text):
    tokens = []
    for m in TOKEN.finditer(strip_source(text)):
        kind = m.lastgroup
        value = m.group(kind)
        tokens.append(value)
    return tokens


def skip_balanced(tokens, i, opening, closing):
    """Index after the bracket that closes the one at tokens[i]."""
    depth = 0
    while i < len(tokens):
        if tokens[i] == opening:
            depth += 1
        elif tokens[i] == closing:
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return i


def skip_angles(tokens, i):
    """Index after the template argument list that opens at tokens[i] ('<'), or i if none."""
    depth = 0
    j = i
    while j < len(tokens):
        t = tokens[j]
        if t == "<":
            depth += 1
        elif t == ">":
            depth -= 1
        elif t == ">>":
            depth -= 2
        elif t in ("(", "["):
            j = skip_balanced(tokens, j, t, ")" if t == "(" else "]")
            continue
        elif t in (";", "{", "}"):
            return i
        if depth <= 0:
            return j + 1
        j += 1
    return i


def read_operator_name(tokens, i):
    """tokens[i] is 'operator': (name, index after the name), the name up to its parameter list."""
    j = i + 1
    if j < len(tokens) and tokens[j] == "(":
        return "operator()", j + 2
    if j < len(tokens) and tokens[j] == "[":
        return "operator[]", j + 2
    parts = []
    while j < len(tokens) and tokens[j] != "(":
        if tokens[j] in (";", "{", "}"):
            break
        parts.append(tokens[j])
        j += 1
    return "operator" + (" " if parts and parts[0][0].isalpha() else "") + " ".join(parts), j


def read_qualified_name(tokens, i):
    """A name at tokens[i]: (components, index after it). Template arguments are dropped."""
    parts = []
    j = i
    while j < len(tokens):
        t = tokens[j]
        if t == "operator":
            name, j = read_operator_name(tokens, j)
            parts.append(name)
            break
        if t == "~" and j + 1 < len(tokens) and re.match(r"[A-Za-z_]", tokens[j + 1]):
            parts.append("~" + tokens[j + 1])
            j += 2
            break
        if not re.match(r"[A-Za-z_]", t):
            break
        parts.append(t)
        j += 1
        if j < len(tokens) and tokens[j] == "<":
            after = skip_angles(tokens, j)
            if after > j and after < len(tokens) and tokens[after] == "::":
                j = after
        if j < len(tokens) and tokens[j] == "::":
            j += 1
            continue
        break
    return parts, j


KEYWORDS_BEFORE_DEFINITION_END = {"const", "noexcept", "override", "final", "volatile", "&", "&&",
                                  "mutable", "constexpr", "try"}


def definition_kind(tokens, j):
    """tokens[j] is just after a parameter list: 'body', 'init' (constructor initialisers),
    'default' (= default / = delete) or None when this is no definition."""
    n = len(tokens)
    while j < n:
        t = tokens[j]
        if t == "{":
            return "body"
        if t == ":":
            return "init"
        if t == "=":
            if j + 1 < n and tokens[j + 1] in ("default", "delete"):
                return "default"
            return None
        if t in (";", ")", ",", "}", "]"):
            return None
        if t == "noexcept" and j + 1 < n and tokens[j + 1] == "(":
            j = skip_balanced(tokens, j + 1, "(", ")")
            continue
        if t == "requires":
            # A trailing requires-clause: up to the body.
            while j < n and tokens[j] not in ("{", ";"):
                j += 1
            continue
        if t == "->":
            # A trailing return type: a name with template arguments, pointers, references.
            j += 1
            while j < n and tokens[j] not in ("{", ";", "=", ":"):
                if tokens[j] == "<":
                    j = skip_angles(tokens, j)
                    continue
                if tokens[j] == "(":
                    j = skip_balanced(tokens, j, "(", ")")
                    continue
                j += 1
            continue
        if t == "[" and j + 1 < n and tokens[j + 1] == "[":
            j = skip_balanced(tokens, j, "[", "]")
            continue
        if t in KEYWORDS_BEFORE_DEFINITION_END or re.match(r"[A-Za-z_]", t):
            j += 1
            continue
        return None
    return None


def skip_initialisers(tokens, j):
    """tokens[j] is the ':' of a constructor's initialisers: index of the body's '{'."""
    j += 1
    n = len(tokens)
    while j < n:
        _, j = read_qualified_name(tokens, j)
        if j < n and tokens[j] == "<":
            j = skip_angles(tokens, j)
        if j < n and tokens[j] == "(":
            j = skip_balanced(tokens, j, "(", ")")
        elif j < n and tokens[j] == "{":
            j = skip_balanced(tokens, j, "{", "}")
        else:
            return j
        if j < n and tokens[j] == "...":
            j += 1
        if j < n and tokens[j] == ",":
            j += 1
            continue
        return j
    return j


class Scan:
    """What one file declares (classes) and defines (members outside their class)."""

    def __init__(self):
        self.classes = []        # qualified names (tuples)
        self.definitions = []    # (qualifier tuple, member, namespace tuple, using namespaces)


def scan_file(text):
    tokens = tokenize(text)
    result = Scan()
    usings = []
    # Scope stack entries: ("ns", name) / ("class", name) / ("other", None)
    stack = []
    i, n = 0, len(tokens)

    def namespaces():
        return tuple(name for kind, name in stack if kind == "ns" and name)

    def scope_name():
        return tuple(name for kind, name in stack if kind in ("ns", "class") and name)

    while i < n:
        t = tokens[i]
        at_namespace_scope = all(kind == "ns" for kind, _ in stack)
        at_class_scope = bool(stack) and stack[-1][0] == "class"
        if t == "}":
            if stack:
                stack.pop()
            i += 1
            continue
        if t == "{":
            stack.append(("other", None))
            i += 1
            continue
        if not (at_namespace_scope or at_class_scope):
            i += 1
            continue
        if t == "namespace" and at_namespace_scope:
            j = i + 1
            names = []
            while j < n and re.match(r"[A-Za-z_]", tokens[j]) or (j < n and tokens[j] == "::"):
                if tokens[j] != "::" and tokens[j] != "inline":
                    names.append(tokens[j])
                j += 1
            if j < n and tokens[j] == "{":
                # namespace a::b { ... } is closed by one brace: one frame holds both names.
                stack.append(("ns", "::".join(names)))
                i = j + 1
                continue
            if j < n and tokens[j] == "=":
                i = j
                continue
            i = j
            continue
        if t == "using" and i + 1 < n and tokens[i + 1] == "namespace" and at_namespace_scope:
            parts, j = read_qualified_name(tokens, i + 2)
            usings.append(namespaces() + tuple(parts))
            usings.append(tuple(parts))
            i = j
            continue
        if t == "extern" and i + 2 < n and tokens[i + 1] == '""' and tokens[i + 2] == "{":
            stack.append(("ns", ""))
            i += 3
            continue
        if t in ("class", "struct", "union"):
            if i > 0 and tokens[i - 1] in ("enum", "friend", "<", ","):
                i += 1
                continue
            j = i + 1
            name = None
            while j < n:
                u = tokens[j]
                if u == "[" and j + 1 < n and tokens[j + 1] == "[":
                    j = skip_balanced(tokens, j, "[", "]")
                    continue
                if u in ("final", "alignas"):
                    j += 1
                    if u == "alignas":
                        j = skip_balanced(tokens, j, "(", ")")
                    continue
                if re.match(r"[A-Za-z_]", u):
                    parts, j = read_qualified_name(tokens, j)
                    name = tuple(parts)
                    if j < n and tokens[j] == "<":
                        j = skip_angles(tokens, j)   # a specialisation
                    continue
                break
            if j < n and tokens[j] in ("{", ":") and name:
                # A class body (or its base list) follows.
                k = j
                while k < n and tokens[k] not in ("{", ";"):
                    if tokens[k] == "<":
                        k = skip_angles(tokens, k) if skip_angles(tokens, k) > k else k + 1
                        continue
                    k += 1
                if k < n and tokens[k] == "{":
                    full = scope_name() + name
                    result.classes.append(full)
                    for part in name:
                        stack.append(("class", part))
                    # Only one brace closes a qualified class name: keep a single frame.
                    if len(name) > 1:
                        del stack[len(stack) - len(name):]
                        stack.append(("class", "::".join(name)))
                    i = k + 1
                    continue
            i = j if j > i else i + 1
            continue
        if at_class_scope:
            i += 1
            continue
        if t == "template" and i + 1 < n and tokens[i + 1] == "<":
            i = skip_angles(tokens, i + 1)
            continue
        if re.match(r"[A-Za-z_~]", t) and not (i > 0 and tokens[i - 1] in ("::", ".", "->")):
            start = i
            parts, j = read_qualified_name(tokens, i)
            if len(parts) >= 2 and j < n and tokens[j] == "(":
                after = skip_balanced(tokens, j, "(", ")")
                kind = definition_kind(tokens, after)
                if kind:
                    result.definitions.append((tuple(parts[:-1]), parts[-1], namespaces(), tuple(usings)))
                    k = after
                    while k < n and tokens[k] not in ("{", ":", "="):
                        k += 1
                    if kind == "init":
                        k = skip_initialisers(tokens, k)
                    if kind == "default":
                        i = k + 2
                        continue
                    if k < n and tokens[k] == "{":
                        i = skip_balanced(tokens, k, "{", "}")
                        continue
                    i = k
                    continue
                i = after
                continue
            i = j if j > start else i + 1
            continue
        i += 1
    return result


def split_namespace(entries):
    out = []
    for name in entries:
        out.extend(name.split("::") if name else [])
    return tuple(out)


def source_files(root):
    for area in AREAS:
        top = os.path.join(root, area)
        for folder, dirs, files in os.walk(top):
            dirs[:] = sorted(d for d in dirs if d not in SKIPPED_FOLDERS and not d.startswith("."))
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    full = os.path.join(folder, name)
                    yield os.path.relpath(full, root).replace(os.sep, "/")


def find_breaches(root):
    """[(file, class, member, folders of the class)] sorted, one per class, member and file."""
    declared_in_header = {}
    declared_in_source = {}
    definitions = []
    for path in source_files(root):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            scan = scan_file(f.read())
        folder = os.path.dirname(path)
        table = declared_in_header if path.endswith((".h", ".hpp")) else declared_in_source
        for name in scan.classes:
            full = split_namespace(name)
            table.setdefault(full, set()).add(folder)
        for qualifier, member, spaces, usings in scan.definitions:
            definitions.append((path, split_namespace(qualifier), member, split_namespace(spaces),
                                [split_namespace(u) for u in usings]))
    classes = dict(declared_in_source)
    classes.update(declared_in_header)
    by_last = {}
    for full in classes:
        by_last.setdefault(full[-1:], []).append(full)

    breaches = set()
    for path, qualifier, member, spaces, usings in definitions:
        owner = resolve(classes, by_last, qualifier, spaces, usings)
        if owner is None:
            continue
        folders = classes[owner]
        if os.path.dirname(path) not in folders:
            breaches.add((path, "::".join(owner), member, tuple(sorted(folders))))
    return sorted(breaches)


def resolve(classes, by_last, qualifier, spaces, usings):
    """The class a qualified name in a definition names, looked up as the compiler would from
    the enclosing namespaces and the file's using-directives; None for a namespace's function."""
    for k in range(len(spaces), -1, -1):
        full = spaces[:k] + qualifier
        if full in classes:
            return full
    for base in usings:
        full = base + qualifier
        if full in classes:
            return full
    # Through a namespace alias or a qualifier this reading missed: a unique match by its tail.
    matches = [full for full in by_last.get(qualifier[-1:], []) if full[-len(qualifier):] == qualifier]
    if len(matches) == 1:
        return matches[0]
    return None


def expand_braces(pattern):
    """'A::{b,c}' -> ['A::b', 'A::c']: one entry names several members of a class."""
    open_at = pattern.find("{")
    close_at = pattern.find("}", open_at + 1)
    if open_at < 0 or close_at < 0:
        return [pattern]
    head, tail = pattern[:open_at], pattern[close_at + 1:]
    return [head + choice + rest for choice in pattern[open_at + 1:close_at].split(",")
            for rest in expand_braces(tail)]


def read_allowed(path):
    """[(file pattern, [Class::member patterns], reason, line number)] and the lines lacking a reason.
    A member pattern is a shell pattern; 'Class::{a,b}' names the members a and b."""
    entries, faults = [], []
    if not os.path.exists(path):
        return entries, faults
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            text = line.strip()
            if not text or text.startswith("#"):
                continue
            left, sep, reason = text.partition(" -- ")
            fields = left.split()
            if not sep or not reason.strip() or len(fields) != 2:
                faults.append(f"allowed: line {number} of {os.path.basename(path)} needs "
                              f"'<file> <Class::member> -- <reason>': {text}")
                continue
            entries.append((fields[0], expand_braces(fields[1]), reason.strip(), number))
    return entries, faults


def main(argv):
    args = list(argv[1:])
    allowed_path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "member-folders-allowed.txt")
    count_only = False
    if "--allowed" in args:
        at = args.index("--allowed")
        allowed_path = args[at + 1]
        del args[at:at + 2]
    if "--count" in args:
        args.remove("--count")
        count_only = True
    if len(args) != 1:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    root = args[0]
    breaches = find_breaches(root)
    entries, faults = read_allowed(allowed_path)
    used = set()
    refused = []
    for path, owner, member, folders in breaches:
        qualified = f"{owner}::{member}"
        match = next((e for e in entries if fnmatch.fnmatchcase(path, e[0])
                      and any(fnmatch.fnmatchcase(qualified, name) for name in e[1])), None)
        line = f"{path}: {qualified} is defined outside {', '.join(folders)}"
        if match:
            used.add(match[3])
            if count_only:
                print(f"allowed {line}")
        else:
            refused.append(line)
    for line in refused:
        print(f"member: {line}")
    for fault in faults:
        print(fault)
    for pattern, names, _, number in entries:
        if number not in used:
            print(f"allowed: line {number} ({pattern} {','.join(names)}) matches nothing and can go")
    print(f"{len(breaches)} member definitions outside their class's folder, "
          f"{len(breaches) - len(refused)} allowed, {len(refused)} refused")
    return 1 if refused or faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
