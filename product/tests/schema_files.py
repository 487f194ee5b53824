"""A small reader of the schema files, written apart from the C++ library so
that the generated tables can be checked against the schema text itself."""
import os
import shlex


def read_schema(directory):
    groups, drafts = {}, []
    paths = []
    for root, _, files in os.walk(directory):
        paths += [os.path.join(root, f) for f in files if f.endswith(".schema")]
    for path in sorted(paths):
        block = None
        with open(path, encoding="utf-8") as source:
            for line in source:
                words = shlex.split(line, comments=True)
                if not words:
                    continue
                keyword = words[0]
                if keyword == "group":
                    block = groups.setdefault(words[1], [])
                elif keyword == "table":
                    block = {"name": words[1], "file": words[1], "kind": None,
                             "template": True, "items": [], "tags": []}
                    drafts.append(block)
                elif keyword == "end":
                    block = None
                elif keyword == "field":
                    field = (words[1].upper(), words[2], int(words[3]),
                             int(words[4]) if len(words) > 4 and words[4].isdigit() else 0)
                    (block if isinstance(block, list) else block["items"]).append(("field", field))
                elif keyword == "use":
                    block["items"].append(("use", words[1]))
                elif keyword == "kind":
                    block["kind"] = words[1]
                elif keyword == "file":
                    block["file"] = words[1]
                elif keyword == "template":
                    block["template"] = words[1] == "yes"
                elif keyword == "tag":
                    tag_filter = words[words.index("filter") + 1] if "filter" in words else ""
                    block["tags"].append((words[1].upper(), words[2], tag_filter))
    tables = {}
    for draft in drafts:
        fields = []
        for what, item in draft["items"]:
            if what == "field":
                fields.append(item)
            else:
                fields += [f for _, f in groups[item]]
        draft["fields"] = fields
        tables[draft["name"]] = draft
    return tables
