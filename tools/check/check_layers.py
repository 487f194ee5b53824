#!/usr/bin/env python3
"""Checks how the tree's folders depend on each other through #include.

    check_layers.py <source root>

Three rules, each over the non-test sources (.h and .cpp files that are not in a
"tests" folder and whose names do not end in Test/Tests/_test):

Quoted includes are looked up beside the file, then from the root, then (for
folders that put their own folder on the include path) by file name within the
same top-level area.

1. Layers. A file named LAYERS in a folder lists that folder's subfolders from the
   bottom up, one level per line; folders on one line are peers. A file may include
   headers of its own folder and of folders on lower lines, never of a peer or of a
   folder above it. Every subfolder that holds non-test sources must be listed.
2. No cycles. Under each folder named in NO_CYCLES_UNDER, no two folders include
   each other, directly or round a longer loop.
3. No crowded folders. No folder holds more than MAX_SOURCES_PER_FOLDER non-test
   sources: past that a reader no longer sees what the folder is for.

Known breaches still being mended are listed in layering-exceptions.txt beside
this script, one line each, matched as the start of a reported line; a listed
line that matches nothing is itself reported, so the list only shrinks. Exits 1 with one line per breach.
"""
import os
import re
import sys
from collections import defaultdict

MAX_SOURCES_PER_FOLDER = 35
NO_CYCLES_UNDER = ("editor", "viewer")
SKIPPED_FOLDERS = {".git", "Testing"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def is_build_folder(name):
    return name.startswith("build") or name in SKIPPED_FOLDERS


TEST_FOLDERS = {"tests", "testsupport"}


def is_test_source(relative_path):
    parts = relative_path.split("/")
    if TEST_FOLDERS.intersection(parts[:-1]):
        return True
    stem = os.path.splitext(parts[-1])[0]
    return stem.endswith(("Test", "Tests", "_test", "_tests"))


def source_files(root):
    """Relative paths of every non-test .h/.cpp file under root."""
    found = []
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = sorted(s for s in subfolders if not is_build_folder(s))
        for name in sorted(files):
            if name.endswith((".h", ".cpp")):
                relative = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
                if not is_test_source(relative):
                    found.append(relative)
    return found


def headers_by_name(root):
    """{file name: [repository paths]} of every header, for bare include names."""
    index = defaultdict(list)
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = sorted(s for s in subfolders if not is_build_folder(s))
        for name in files:
            if name.endswith(".h"):
                index[name].append(os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/"))
    return index


def area_of(relative_path):
    return relative_path.split("/", 1)[0]


def resolved_includes(root, relative_path, headers):
    """The repository paths a file includes: quoted names are looked up beside the
    file first, then from the root, then by name within the file's top-level area,
    as the build's include paths do."""
    with open(os.path.join(root, relative_path), encoding="utf-8", errors="replace") as source:
        text = source.read()
    here = os.path.dirname(relative_path)
    result = []
    for name in INCLUDE.findall(text):
        beside = os.path.normpath(os.path.join(here, name)).replace(os.sep, "/")
        if os.path.isfile(os.path.join(root, beside)):
            result.append(beside)
        elif os.path.isfile(os.path.join(root, name)):
            result.append(os.path.normpath(name).replace(os.sep, "/"))
        elif "/" not in name:
            candidates = [path for path in headers.get(name, []) if area_of(path) == area_of(relative_path)]
            if len(candidates) == 1:
                result.append(candidates[0])
    return result


def folder_of(relative_path):
    return os.path.dirname(relative_path)


def within(path, folder):
    return folder == "" or path == folder or path.startswith(folder + "/")


def read_layers(root, layers_file):
    """{subfolder path: level} from one LAYERS file, lowest level 0."""
    base = folder_of(os.path.relpath(layers_file, root).replace(os.sep, "/"))
    levels = {}
    with open(layers_file, encoding="utf-8") as listing:
        level = 0
        for line in listing:
            names = line.split("#", 1)[0].split()
            if not names:
                continue
            for name in names:
                levels[f"{base}/{name}" if base else name] = level
            level += 1
    return base, levels


def layer_breaches(root, sources, includes):
    breaches = []
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = sorted(s for s in subfolders if not is_build_folder(s))
        if "LAYERS" not in files:
            continue
        base, levels = read_layers(root, os.path.join(folder, "LAYERS"))
        def layer_of(path):
            for name in levels:
                if within(path, name):
                    return name
            return None
        for name in sorted(levels):
            if not os.path.isdir(os.path.join(root, name)):
                breaches.append(f"layers: {name} is listed in {base or '.'}/LAYERS but does not exist")
        unlisted = set()
        for source in sources:
            if not within(source, base) or folder_of(source) == base:
                continue
            layer = layer_of(source)
            if layer is None:
                unlisted.add(source[len(base) + 1 if base else 0:].split("/")[0])
                continue
            for target in includes[source]:
                target_layer = layer_of(target)
                if target_layer is None or target_layer == layer:
                    continue
                if levels[target_layer] >= levels[layer]:
                    breaches.append(f"layers: {source} includes {target}, which is not below it")
        for name in sorted(unlisted):
            breaches.append(f"layers: {base + '/' if base else ''}{name} holds sources but is not listed in {base or '.'}/LAYERS")
    return breaches


def strongly_connected(graph):
    """Tarjan's algorithm: the groups of folders that reach each other."""
    index, low, on_stack, stack, groups = {}, {}, set(), [], []
    counter = [0]

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for successor in sorted(graph[node]):
            if successor not in index:
                visit(successor)
                low[node] = min(low[node], low[successor])
            elif successor in on_stack:
                low[node] = min(low[node], index[successor])
        if low[node] == index[node]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == node:
                    break
            groups.append(sorted(group))

    sys.setrecursionlimit(10000)
    for node in sorted(graph):
        if node not in index:
            visit(node)
    return groups


def cycle_breaches(sources, includes):
    breaches = []
    for top in NO_CYCLES_UNDER:
        graph = defaultdict(set)
        example = {}
        for source in sources:
            if not within(source, top):
                continue
            graph[folder_of(source)]
            for target in includes[source]:
                if within(target, top) and folder_of(target) != folder_of(source):
                    graph[folder_of(source)].add(folder_of(target))
                    graph[folder_of(target)]
                    example.setdefault((folder_of(source), folder_of(target)), (source, target))
        for group in strongly_connected(graph):
            if len(group) < 2:
                continue
            members = set(group)
            edges = sorted(f"{example[(a, b)][0]} -> {example[(a, b)][1]}"
                           for a in group for b in graph[a] if b in members)
            breaches.append(f"cycle: {' '.join(group)} include each other ({'; '.join(edges[:4])})")
    return breaches


def crowding_breaches(sources):
    counts = defaultdict(int)
    for source in sources:
        counts[folder_of(source)] += 1
    return [f"crowded: {folder} holds {count} sources (at most {MAX_SOURCES_PER_FOLDER})"
            for folder, count in sorted(counts.items()) if count > MAX_SOURCES_PER_FOLDER]


def known_exceptions():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "layering-exceptions.txt")
    if not os.path.isfile(path):
        return set()
    with open(path, encoding="utf-8") as listing:
        return {line.strip() for line in listing if line.strip() and not line.startswith("#")}


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    root = os.path.abspath(sys.argv[1])
    sources = source_files(root)
    headers = headers_by_name(root)
    includes = {source: resolved_includes(root, source, headers) for source in sources}
    found = layer_breaches(root, sources, includes) + cycle_breaches(sources, includes) + crowding_breaches(sources)
    excepted = known_exceptions()
    reported = [line for line in found if not any(line.startswith(known) for known in excepted)]
    reported += [f"mended, remove from layering-exceptions.txt: {known}" for known in sorted(excepted)
                 if not any(line.startswith(known) for line in found)]
    for line in reported:
        print(line)
    return 1 if reported else 0


if __name__ == "__main__":
    sys.exit(main())
