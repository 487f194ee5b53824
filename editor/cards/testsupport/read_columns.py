#!/usr/bin/env python3
# Reads the given fields of every live record of a table with python3-dbfread, independently of
# the program's own table engine, one record a line, the fields' texts (decoded from code page
# 866, trimmed) separated by tabs:
#   read_columns.py <table.dbf> <FIELD> [<FIELD> ...]
import sys
from dbfread import DBF

for record in DBF(sys.argv[1], raw=True):
    print("\t".join(record[field].decode("cp866").strip() for field in sys.argv[2:]))
