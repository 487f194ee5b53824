#!/usr/bin/env python3
"""Finds names declared in our headers that nothing refers to.

    check_unused.py <source root> [--allowed <file>] [--test-only-allowed <file>] [--test-only-ceiling <file>]

A name declared in a header (a function, a data member or variable, a class, struct, union or
enum, an enumerator, a type alias) is used when it occurs, as a whole word, anywhere in the tree's
C++ sources or CMake files other than where something of that name is declared or defined:
a call, a use as a type, a pointer to member, a macro's body or a string (a slot invoked by its
name). Comments do not count. Names are compared as words, not resolved: two things of one name
count as one, so the check misses some unused code but never calls used code unused.

Left aside: operators, constructors and destructors (they are used through their class), names
declared only as overrides of a base outside the tree (the framework calls them), and the names
listed in unused-allowed.txt beside this script (or the --allowed file), one a line as
"<name> -- <reason>". The check fails on any other unused name, on a listed line without a reason
and on a listed name that is used after all, so that the list only shrinks.

A name a product header declares must be used by the product: a use in a test (a file under a
folder named tests, testsupport, bench or fuzz) keeps no product code alive. Left aside are the
members that hand a test a window's own control or window (a pointer to a Qt class: a button, an
action, a menu, a dialog), which the test then drives as the user does, and the names listed in
test-only-allowed.txt beside this script (or the --test-only-allowed file), in the same form with
the reason saying what the name is: "<name> -- hook: <reason>" for a test hook (a state probe or an
injection point), "<name> -- api: <reason>" for a library's interface by design, "<name> --
unwired: <reason>" for behaviour the program is to have that no product code calls yet; a listed
name that the product uses, or that is no longer declared, is named so that it goes. The list only
shrinks: test-only-ceiling.txt (or the --test-only-ceiling file) holds the most names it may have,
and the check fails when the list holds more, or fewer (the ceiling then comes down to its count).

A function's own body does not use it: a name used only by itself (a recursion) or by its own
overloads (one handing on to another) is as unused as one nothing names.
"""
import os
import re
import sys
from collections import Counter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_member_folders import skip_angles, skip_balanced  # noqa: E402

SKIPPED_FOLDERS = {".git", "Testing"}
# Folders whose files are tests, their support and benchmarks: their uses keep no product name.
TEST_FOLDERS = {"tests", "testsupport", "bench", "fuzz"}
HEADER_SUFFIXES = (".h", ".hpp")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c", ".in")
IDENTIFIER = re.compile(r"[A-Za-z_]\w*", re.ASCII)
# One pass over a file: comments and #include lines are left out; the words of other directives
# and of string literals count as uses but make no tokens of the declarations' reading.
PIECE = re.compile(r"""
    (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<include>^[ \t]*\#[ \t]*include[^\n]*)
  | (?P<directive>^[ \t]*\#(?:\\\n|[^\n])*)
  | (?P<raw>(?:u8|[uUL])?R"(?P<delimiter>[^()\\\s]{0,16})\(.*?\)(?P=delimiter)")
  | (?P<str>(?:u8|[uUL])?"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*')
  | (?P<id>[A-Za-z_]\w*)
  | (?P<num>\.?\d(?:[\w.']|[eEpP][+-])*)
  | (?P<op>::|->\*?|\.\.\.|<<=|>>=|<=>|[<>=!+\-*/%&|^]=|&&|\|\||\+\+|--|<<|>>|[{}()\[\];:,.<>=!~+\-*/%&|^?])
""", re.VERBOSE | re.MULTILINE | re.DOTALL | re.ASCII)
SPECIFIERS = {"public", "protected", "private", "signals", "slots", "Q_SIGNALS", "Q_SLOTS"}
KEYWORDS = {
    "alignas", "alignof", "auto", "bool", "case", "char", "class", "const", "consteval", "constexpr",
    "constinit", "decltype", "default", "delete", "double", "enum", "explicit", "extern", "final",
    "float", "friend", "inline", "int", "long", "mutable", "namespace", "noexcept", "operator",
    "override", "private", "protected", "public", "return", "short", "signed", "sizeof", "static",
    "static_assert", "struct", "template", "typename", "typedef", "union", "unsigned", "using",
    "virtual", "void", "volatile", "requires", "concept", "char8_t", "char16_t", "char32_t",
    "wchar_t",
}


def is_build_folder(name):
    return name.startswith("build") or name in SKIPPED_FOLDERS or name.startswith(".")


def tree_files(root):
    """Relative paths of the C++ sources and CMake files under root."""
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = sorted(s for s in subfolders if not is_build_folder(s))
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES) or name == "CMakeLists.txt" or name.endswith(".cmake"):
                yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def is_test_file(path):
    return any(folder in TEST_FOLDERS for folder in path.split("/")[:-1])


def is_cpp(path):
    return path.endswith(SOURCE_SUFFIXES) and not path.endswith(".in")


def read_source(text):
    """(tokens, words) of a C++ file: its tokens with literals as '""' and no directives, and
    how often each identifier occurs in it outside comments and #include lines."""
    tokens, words = [], Counter()
    for m in PIECE.finditer(text):
        kind = m.lastgroup
        if kind in ("comment", "include"):
            continue
        if kind == "id":
            tokens.append(m.group(0))
            words[m.group(0)] += 1
        elif kind in ("directive", "raw", "str"):
            words.update(IDENTIFIER.findall(m.group(0)))
            if kind != "directive":
                tokens.append('""')
        else:
            tokens.append(m.group(0))
    return tokens, words


def cmake_words(text):
    """How often each identifier occurs in a CMake file outside its comments."""
    return Counter(IDENTIFIER.findall(re.sub(r"#[^\n]*", " ", text)))


class Declarations:
    """The names one file declares: each declaring occurrence, and the names declared as
    overrides or otherwise."""

    def __init__(self):
        self.occurrences = Counter()
        self.plain = set()        # declared other than as an override
        self.overrides = set()    # declared as an override (override or final)
        self.controls = set()     # functions that return a pointer to a Qt class (a control)


def statement_end(tokens, i):
    """Index of the ';', '{' or '}' that ends the declaration starting at tokens[i] (brackets
    skipped), and the index of its first top-level '(' or None."""
    n = len(tokens)
    first_paren = None
    j = i
    while j < n:
        t = tokens[j]
        if t in (";", "{", "}"):
            return j, first_paren
        if t == "(":
            if first_paren is None:
                first_paren = j
            j = skip_balanced(tokens, j, "(", ")")
            continue
        if t == "[":
            j = skip_balanced(tokens, j, "[", "]")
            continue
        if t == "<" and j > i and IDENTIFIER.fullmatch(tokens[j - 1]) and tokens[j - 1] != "operator":
            after = skip_angles(tokens, j)
            j = after if after > j else j + 1
            continue
        if t == "=" and first_paren is None:
            # An initialiser: its parentheses are no parameter list.
            first_paren = -1
        j += 1
    return n, first_paren


def declarator(tokens, start, end, paren):
    """Index of the declared name in tokens[start:end], or None (an operator, a macro, none)."""
    if paren is not None and paren > start:
        k = paren - 1
        if tokens[k] == ">":   # a template's name with arguments before '('
            return None
        if IDENTIFIER.fullmatch(tokens[k]) and tokens[k] not in KEYWORDS:
            if k > start and tokens[k - 1] == "operator":
                return None
            return k
        return None
    # No parameter list: the last name before '=', a bit-field's ':', a brace or the end.
    stop = end
    for k in range(start, end):
        if tokens[k] in ("=", "{") or (tokens[k] == ":" and k + 1 < end and tokens[k + 1] != ":"
                                       and k > start and tokens[k - 1] != ":"):
            stop = k
            break
    k = stop - 1
    while k >= start and tokens[k] == "]":
        # An array's bounds: back to the name before them.
        depth = 0
        while k >= start:
            depth += {"]": 1, "[": -1}.get(tokens[k], 0)
            k -= 1
            if depth == 0:
                break
    if k >= start and IDENTIFIER.fullmatch(tokens[k]) and tokens[k] not in KEYWORDS:
        return k if not (k > start and tokens[k - 1] == "operator") else None
    return None


def is_override(tokens, paren, end):
    """Whether the function whose parameter list opens at paren is declared override or final."""
    j = skip_balanced(tokens, paren, "(", ")")
    return any(t in ("override", "final") for t in tokens[j:end])


def scan_declarations(tokens):
    """What one file declares at namespace and class scope (function bodies are left out)."""
    found = Declarations()
    stack = []   # "ns", "class", "enum" or "body" per open brace
    classes = []
    i, n = 0, len(tokens)

    def record(k, override=False):
        name = tokens[k]
        found.occurrences[name] += 1
        (found.overrides if override else found.plain).add(name)

    while i < n:
        t = tokens[i]
        scope = stack[-1] if stack else "ns"
        if t == "}":
            if stack:
                if stack.pop() == "class" and classes:
                    classes.pop()
            i += 1
            continue
        if scope == "body":
            if t == "{":
                stack.append("body")
            i += 1
            continue
        if scope == "enum":
            # Enumerators: the first name of each comma-separated entry.
            if IDENTIFIER.fullmatch(t) and tokens[i - 1] in ("{", ","):
                record(i)
            if t == "{":
                stack.append("body")
            elif t in ("(", "["):
                i = skip_balanced(tokens, i, t, ")" if t == "(" else "]")
                continue
            i += 1
            continue
        if t in SPECIFIERS:
            i += 1
            while i < n and tokens[i] in SPECIFIERS:
                i += 1
            if i < n and tokens[i] == ":":
                i += 1
            continue
        if t == ";":
            i += 1
            continue
        if t == "template" and i + 1 < n and tokens[i + 1] == "<":
            after = skip_angles(tokens, i + 1)
            i = after if after > i + 1 else i + 2
            continue
        if t == "namespace":
            j = i + 1
            while j < n and (IDENTIFIER.fullmatch(tokens[j]) or tokens[j] == "::"):
                j += 1
            if j < n and tokens[j] == "{":
                stack.append("ns")
                i = j + 1
                continue
            i = j
            continue
        if t == "extern" and i + 2 < n and tokens[i + 1] == '""' and tokens[i + 2] == "{":
            stack.append("ns")
            i += 3
            continue
        if re.fullmatch(r"Q_[A-Z_]+|[A-Z][A-Z0-9_]+", t, re.ASCII):
            # A macro at declaration level (Q_OBJECT, Q_PROPERTY(...), Q_DISABLE_COPY(...)).
            i += 1
            if i < n and tokens[i] == "(":
                i = skip_balanced(tokens, i, "(", ")")
            continue
        end, paren = statement_end(tokens, i)
        head = tokens[i:end]
        kind = None
        for keyword in ("enum", "class", "struct", "union"):
            if keyword in head and (paren is None or head.index(keyword) < paren - i):
                kind = keyword
                break
        if kind and (end >= n or tokens[end] != "{" or paren is None or paren < 0
                     or tokens.index(kind, i) < paren):
            # A class, struct, union or enum: its name is the first name after the keyword.
            k = tokens.index(kind, i) + 1
            while k < end and tokens[k] in ("class", "struct", "final", "alignas"):
                k += 1
            if k < end and tokens[k] == "[":
                k = skip_balanced(tokens, k, "[", "]")
            if k < end and IDENTIFIER.fullmatch(tokens[k]) and tokens[k] not in KEYWORDS:
                # A plain enum's name may go unused while its enumerators serve as constants.
                scoped = kind != "enum" or tokens[k - 1] in ("class", "struct")
                if "friend" not in head and scoped:
                    record(k)
                if end < n and tokens[end] == "{":
                    stack.append("enum" if kind == "enum" else "class")
                    if kind != "enum":
                        classes.append(tokens[k])
                    i = end + 1
                    continue
            elif end < n and tokens[end] == "{":
                # An unnamed class or enum.
                stack.append("enum" if kind == "enum" else "class")
                if kind != "enum":
                    classes.append("")
                i = end + 1
                continue
            i = end + 1 if end < n and tokens[end] == ";" else end
            if end < n and tokens[end] == "{":
                stack.append("body")
                i = end + 1
            continue
        if "friend" in head or (head and head[0] in ("using",) and "namespace" in head):
            i = end + 1 if end < n and tokens[end] == ";" else end
            if end < n and tokens[end] == "{":
                stack.append("body")
                i = end + 1
            continue
        if head and head[0] == "using":
            if len(head) > 2 and head[2] == "=":
                record(i + 1)
            i = end + 1
            continue
        k = declarator(tokens, i, end, paren if paren is None or paren >= 0 else None)
        if k is not None:
            name = tokens[k]
            # The classes and namespaces that qualify a definition (A::B::name) are no use of them.
            q = k - 2 if k > i and tokens[k - 1] == "~" else k - 1
            while q > i and tokens[q] == "::" and IDENTIFIER.fullmatch(tokens[q - 1]):
                found.occurrences[tokens[q - 1]] += 1
                q -= 2
            tilde = k > i and tokens[k - 1] == "~"
            constructor = (classes and name == classes[-1]) or (
                k >= i + 2 and tokens[k - 1] == "::" and tokens[k - 2] == name)
            if tilde or constructor:
                # A constructor or destructor: the class's name is not used by it.
                found.occurrences[name] += 1
            else:
                function = paren is not None and paren >= 0
                record(k, function and is_override(tokens, paren, end))
                if function and k >= i + 2 and tokens[k - 1] == "*" and re.fullmatch(r"Q[A-Z]\w*", tokens[k - 2]):
                    found.controls.add(name)
                if function and end < n and tokens[end] == "{":
                    # A function's body naming the function (a recursion, an overload handing on to
                    # another) keeps no function of that name alive.
                    body_end = skip_balanced(tokens, end, "{", "}")
                    found.occurrences[name] += tokens[end:body_end].count(name)
        if end < n and tokens[end] == "{":
            stack.append("body")
        i = end + 1
    return found


# What a name only tests use may stay as: a test hook (a state probe or an injection point), a
# library's interface by design, or behaviour the program is to have that nothing calls yet. Its
# line in the test-only list says which before the reason.
TEST_ONLY_KINDS = ("hook", "api", "unwired")


def read_allowed(path, kinds=None):
    """({name: line number}, [faults]) of the allow-list: "<name> -- <reason>" a line, the reason
    beginning "<kind>: " with one of kinds when kinds are given."""
    allowed, faults = {}, []
    if not os.path.exists(path):
        return allowed, faults
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            text = line.strip()
            if not text or text.startswith("#"):
                continue
            name, sep, reason = text.partition(" -- ")
            if not sep or not reason.strip() or not IDENTIFIER.fullmatch(name.strip()):
                faults.append(f"allowed: line {number} of {os.path.basename(path)} needs "
                              f"'<name> -- <reason>': {text}")
                continue
            kind, colon, _ = reason.strip().partition(": ")
            if kinds and (not colon or kind not in kinds):
                faults.append(f"allowed: line {number} of {os.path.basename(path)} needs its kind "
                              f"({' or '.join(k + ':' for k in kinds)}) before the reason: {text}")
                continue
            allowed[name.strip()] = number
    return allowed, faults


def read_ceiling(path):
    """The number test-only-allowed.txt may hold at most, from its ceiling file (the first line that
    is not a comment); None without the file."""
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as f:
        for line in f:
            text = line.strip()
            if text and not text.startswith("#"):
                return int(text)
    return None


def listed_lines(path):
    """The lines of an allow-list that are not comments or blank, well-formed or not."""
    if not os.path.exists(path):
        return 0
    with open(path, encoding="utf-8") as f:
        return sum(1 for line in f if line.strip() and not line.strip().startswith("#"))


def ceiling_problems(list_path, ceiling_path):
    """The test-only list may hold no more names than its ceiling says, and the ceiling comes down
    with the list, so that the list never grows back."""
    ceiling = read_ceiling(ceiling_path)
    if ceiling is None:
        return []
    count = listed_lines(list_path)
    list_name, ceiling_name = os.path.basename(list_path), os.path.basename(ceiling_path)
    if count > ceiling:
        return [f"{list_name} holds {count} names, more than the {ceiling} of {ceiling_name}: the list only "
                "shrinks (a name only tests use goes, or the product comes to use it)"]
    if count < ceiling:
        return [f"{list_name} holds {count} names, fewer than the {ceiling} of {ceiling_name}: lower it to "
                f"{count}, so that the list cannot grow back"]
    return []


def unused_names(root):
    """({name: [headers declaring it]} of every header name nothing uses, and the same of every
    name a product header declares that only tests use)."""
    words, product_words = Counter(), Counter()
    declared, product_declared = Counter(), Counter()
    plain, overrides, controls = set(), set(), set()
    headers_of, product_headers_of = {}, {}
    for path in tree_files(root):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        product = not is_test_file(path)
        if not is_cpp(path):
            file_words = cmake_words(text) if not path.endswith(".in") else Counter(IDENTIFIER.findall(text))
            words.update(file_words)
            if product:
                product_words.update(file_words)
            continue
        tokens, file_words = read_source(text)
        words.update(file_words)
        found = scan_declarations(tokens)
        declared.update(found.occurrences)
        if product:
            product_words.update(file_words)
            product_declared.update(found.occurrences)
        if path.endswith(HEADER_SUFFIXES):
            plain |= found.plain
            overrides |= found.overrides
            for name in found.plain | found.overrides:
                headers_of.setdefault(name, []).append(path)
                if product:
                    product_headers_of.setdefault(name, []).append(path)
            if product:
                controls |= found.controls
    unused, test_only = {}, {}
    for name, paths in headers_of.items():
        if name in overrides and name not in plain:
            continue   # overrides only: a base outside the tree calls it
        if words[name] <= declared[name]:
            unused[name] = sorted(paths)
        elif (name in product_headers_of and name not in controls
              and product_words[name] <= product_declared[name]):
            test_only[name] = sorted(product_headers_of[name])
    return unused, test_only


def main(argv):
    args = list(argv[1:])
    here = os.path.dirname(os.path.abspath(__file__))
    lists = {"--allowed": os.path.join(here, "unused-allowed.txt"),
             "--test-only-allowed": os.path.join(here, "test-only-allowed.txt"),
             "--test-only-ceiling": os.path.join(here, "test-only-ceiling.txt")}
    for option in lists:
        if option in args:
            at = args.index(option)
            lists[option] = args[at + 1]
            del args[at:at + 2]
    if len(args) != 1:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    root = args[0]
    allowed, faults = read_allowed(lists["--allowed"])
    test_only_allowed, test_only_faults = read_allowed(lists["--test-only-allowed"], TEST_ONLY_KINDS)
    unused, test_only = unused_names(root)
    problems = faults + test_only_faults + ceiling_problems(lists["--test-only-allowed"], lists["--test-only-ceiling"])
    for name in sorted(unused):
        if name not in allowed:
            problems.append(f"unused: {name} (declared in {', '.join(unused[name])})")
    for name in sorted(test_only):
        if name not in test_only_allowed:
            problems.append(f"only tests use: {name} (declared in {', '.join(test_only[name])})")
    for name, number in sorted(allowed.items(), key=lambda item: item[1]):
        if name not in unused:
            problems.append(f"allowed: line {number} names {name}, which is used or no longer declared")
    list_name = os.path.basename(lists["--test-only-allowed"])
    for name, number in sorted(test_only_allowed.items(), key=lambda item: item[1]):
        if name not in test_only:
            problems.append(f"allowed: line {number} of {list_name} names {name}, which the product uses "
                            "or nothing declares")
    for line in problems:
        print(line)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
