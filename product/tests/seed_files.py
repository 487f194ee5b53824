"""Reads the seed files (".rows" and ".record") the way the generator does."""


def _content_lines(path):
    with open(path, encoding="utf-8") as source:
        for line in source:
            line = line.strip()
            if line and not line.startswith("#"):
                yield line


def read_seed(path):
    """A list of records, each a dict of upper-case field name to text."""
    lines = list(_content_lines(path))
    if path.endswith(".record"):
        record = {}
        for line in lines:
            name, value = line.split("=", 1)
            record[name.strip().upper()] = value.strip()
        return [record]
    if not lines:
        return []
    header = [cell.strip().upper() for cell in lines[0].split("|")]
    return [dict(zip(header, (cell.strip() for cell in line.split("|")))) for line in lines[1:]]
