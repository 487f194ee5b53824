"""Checks the generated product directory with python3-dbfread: every table
has the structure of the schema, the catalogues and templates hold their seed
contents (Cyrillic read back from code page 866), the templates carry every
field the engine reads or writes with a kind it accepts, and the
configuration has a _Min/_Max pair for every key the cards read.

usage: check_product.py <product dir> <schema dir> <seed dir>"""
import configparser
import os
import subprocess
import sys

import dbfread

sys.path.insert(0, os.path.dirname(__file__))
from engine_fields import CONFIG_KEYS, ENGINE_FIELDS, accepts  # noqa: E402
from schema_files import read_schema  # noqa: E402
from seed_files import read_seed  # noqa: E402

FAULTS = []


def fault(message):
    FAULTS.append(message)


def open_table(path):
    header = open(path, "rb").read(32)
    if header[0] != 0x03 or header[29] != 0x65:
        fault(f"{path}: version {header[0]:#x}, language driver {header[29]:#x}")
    return dbfread.DBF(path, encoding="cp866", char_decode_errors="strict",
                       load=True, ignore_missing_memofile=True)


def check_structure(path, table, dbf):
    expected = [(n, t, w, d) for n, t, w, d in table["fields"]]
    actual = [(f.name, f.type, f.length, f.decimal_count) for f in dbf.fields]
    if actual != expected:
        fault(f"{path}: fields differ from the schema: "
              f"{[a for a in actual if a not in expected]} / {[e for e in expected if e not in actual]}")


def same_value(field_type, decimals, text, value):
    if text == "":
        return value in (None, "", 0) or (field_type == "L" and value is None)
    if field_type == "C":
        return value == text
    if field_type == "L":
        return value is (text == "T")
    if field_type == "N":
        return value is not None and abs(float(value) - float(text)) <= 0.5 * 10 ** -decimals + 1e-9
    return True


def check_contents(path, table, dbf, records):
    types = {n: (t, d) for n, t, _, d in table["fields"]}
    if len(dbf.records) != len(records):
        fault(f"{path}: {len(dbf.records)} records, the seed has {len(records)}")
        return
    for number, (seed, row) in enumerate(zip(records, dbf.records), 1):
        for name, text in seed.items():
            field_type, decimals = types[name]
            if not same_value(field_type, decimals, text, row[name]):
                fault(f"{path} record {number}: {name} is {row[name]!r}, the seed says {text!r}")


def check_catalogues(product, tables, seeds):
    for table in tables.values():
        if table["kind"] != "product":
            continue
        path = os.path.join(product, table["file"] + ".dbf")
        if not os.path.exists(path):
            fault(f"{path}: missing")
            continue
        dbf = open_table(path)
        check_structure(path, table, dbf)
        seed = [os.path.join(seeds, table["name"] + ext) for ext in (".rows", ".record")]
        seed = [s for s in seed if os.path.exists(s)]
        check_contents(path, table, dbf, read_seed(seed[0]) if seed else [])


def check_templates(product, tables, seeds):
    templates = [t for t in tables.values() if t["kind"] == "scheme" and t["template"]]
    if len(templates) != 18:
        fault(f"{len(templates)} templates where a scheme has 18 suffixed tables")
    for table in templates:
        path = os.path.join(product, "PROJECT", table["file"] + ".dbf")
        if not os.path.exists(path):
            fault(f"{path}: missing")
            continue
        if table["tags"] and not os.path.exists(path[:-4] + ".cdx"):
            fault(f"{path}: its production index is missing")
        dbf = open_table(path)
        check_structure(path, table, dbf)
        seed = os.path.join(seeds, "PROJECT", table["file"] + ".record")
        check_contents(path, table, dbf, read_seed(seed) if os.path.exists(seed) else [{}])


def check_engine_fields(product):
    for name, fields in ENGINE_FIELDS.items():
        dbf = dbfread.DBF(os.path.join(product, "PROJECT", name + ".dbf"), encoding="cp866")
        found = {f.name: f for f in dbf.fields}
        for field, kind in fields.items():
            if field not in found:
                fault(f"template {name}: engine field {field} is missing")
            elif not accepts(kind, found[field].type, found[field].decimal_count):
                fault(f"template {name}: engine field {field} ({found[field].type} "
                      f"{found[field].length}.{found[field].decimal_count}) is not of kind {kind}")
            elif found[field].length > 99:
                fault(f"template {name}: engine field {field} is wider than 99")


PERL_TAGS = r'''
use XBase::Index;
my ($file) = @ARGV;
my $dir = XBase::Index->new($file, type => "C") or die XBase::Index->errstr;
for my $tag ($dir->tags) {
    my $index = XBase::Index->new($file, tag => $tag, type => "C") or die XBase::Index->errstr;
    my $keys = 0;
    $index->prepare_select;
    while (my ($key, $recno) = $index->fetch) { $keys++; }
    print "$tag\t$index->{key_string}\t$index->{for_string}\t$keys\n";
}
'''


def cdx_tags(path):
    """Tags of a .cdx as perl XBase::Index reads them: name: (key, filter, key count)."""
    out = subprocess.run(["perl", "-e", PERL_TAGS, path], capture_output=True, check=True, text=True).stdout
    tags = {}
    for line in out.splitlines():
        name, key, tag_filter, keys = line.split("\t")
        tags[name.upper()] = (key, tag_filter, int(keys))
    return tags


def check_indexes(product, tables, seeds):
    for table in tables.values():
        if not table["tags"] or not (table["kind"] == "product" or table["template"]):
            continue
        directory = product if table["kind"] == "product" else os.path.join(product, "PROJECT")
        path = os.path.join(directory, table["file"] + ".cdx")
        if not os.path.exists(path):
            fault(f"{path}: missing")
            continue
        tags = cdx_tags(path)
        for name, key, tag_filter in table["tags"]:
            if name not in tags or tags[name][0].upper() != key.upper() or \
                    tags[name][1].upper() != tag_filter.upper():
                fault(f"{path}: tag {name} is {tags.get(name)}, the schema says {key!r} for {tag_filter!r}")
        if table["kind"] == "product":
            seed = read_seed(os.path.join(seeds, table["name"] + ".rows"))
            for name, _, tag_filter in table["tags"]:
                wanted = sum(1 for record in seed if record[tag_filter] == "T")
                if name in tags and tags[name][2] != wanted:
                    fault(f"{path}: tag {name} lists {tags[name][2]} records, {wanted} pass its filter")


def check_config(product):
    config = dbfread.DBF(os.path.join(product, "config.dbf"), encoding="cp866", load=True)
    if len(config.records) != 1:
        fault(f"config.dbf holds {len(config.records)} records, not 1")
        return
    record = config.records[0]
    for key in CONFIG_KEYS:
        low, high = record.get(key.upper() + "_MIN"), record.get(key.upper() + "_MAX")
        if low is None or high is None:
            fault(f"config.dbf: {key}_Min/{key}_Max missing or empty")
        elif low >= high:
            fault(f"config.dbf: {key} range {low}..{high} is empty")
    if not record.get("GOTM_DEF"):
        fault("config.dbf: GOTM_DEF missing")


def check_known_contents(product):
    """A few contents checked against values written down here."""
    charts = dbfread.DBF(os.path.join(product, "graphic_.dbf"), encoding="cp866")
    names = [r["NAIM_GR"] for r in charts]
    if names != ["95-70", "105-70", "130-70", "140-70", "150-70"]:
        fault(f"graphic_.dbf charts {names}")
    for chart in charts:
        if chart["T_POD_RAS"] != float(chart["NAIM_GR"].split("-")[0]) or chart["T_OBR_RAS"] != 70:
            fault(f"graphic_.dbf: the design point of {chart['NAIM_GR']} is wrong")
    pipes = {r["DIAMETR"]: r for r in dbfread.DBF(os.path.join(product, "diametrs.dbf"), encoding="cp866")}
    if pipes.get(219, {}).get("STENKA") != 6 or pipes.get(159, {}).get("STENKA") != 4.5:
        fault("diametrs.dbf: 219x6 or 159x4.5 missing")
    modes = [r["REZIM"] for r in dbfread.DBF(os.path.join(product, "rezim.dbf"), encoding="cp866")]
    if not (modes[0].startswith("Расч") and modes[1].startswith("Экс")):
        fault(f"rezim.dbf modes {modes}")
    laying = [r["SPOSOB"][0] for r in dbfread.DBF(os.path.join(product, "sposob.dbf"), encoding="cp866")]
    if laying[:3] != ["Н", "К", "Б"]:
        fault(f"sposob.dbf first letters {laying}")
    objects = dbfread.DBF(os.path.join(product, "objects.dbf"), encoding="cp866")
    if [(f.name, f.type, f.length) for f in objects.fields] != [("FILENAME", "C", 5), ("COMMENT", "C", 70)] \
            or len(list(objects)) != 0:
        fault("objects.dbf is not an empty FILENAME C5, COMMENT C70 table")
    oid = list(dbfread.DBF(os.path.join(product, "PROJECT", "oid.dbf"), encoding="cp866"))
    if oid[0]["REZIM"] != "Расчетный" or oid[0]["SPOS_RAS"] != "Нет":
        fault("PROJECT/oid.dbf: default mode texts wrong")
    section = list(dbfread.DBF(os.path.join(product, "PROJECT", "uch.dbf"), encoding="cp866"))[0]
    if section["F_POLOG"] != "Открыта" or section["B_POLOG"] != "Открыта":
        fault("PROJECT/uch.dbf: a new section's valves are not open")
    settings = configparser.ConfigParser()
    settings.optionxform = str
    settings.read(os.path.join(product, "Lumisol.ini"), encoding="cp1251")
    # A relative TEVRADir (".\\") is taken from the settings file's folder: the product
    # directory is relocatable.
    tevra_dir = settings["Common"]["TEVRADir"].replace("\\", "/")
    if os.path.isabs(tevra_dir) or os.path.realpath(os.path.join(product, tevra_dir)) != os.path.realpath(product):
        fault("Lumisol.ini: TEVRADir does not name the product directory")


def main():
    product, schema_dir, seed_dir = sys.argv[1:4]
    tables = read_schema(schema_dir)
    check_catalogues(product, tables, seed_dir)
    check_templates(product, tables, seed_dir)
    check_engine_fields(product)
    check_indexes(product, tables, seed_dir)
    check_config(product)
    check_known_contents(product)
    for message in FAULTS:
        print(message)
    print(f"{len(FAULTS)} faults in {product}")
    return 1 if FAULTS else 0


if __name__ == "__main__":
    sys.exit(main())
