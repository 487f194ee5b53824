#!/usr/bin/python3
"""Writes a small calculated table set with python3-dbf, an outside dBASE
writer, for the loader test: source S feeds A; A feeds B and C (one section
stored against the flow, with a negative supply flow); X was not calculated.

usage: write_pydbf_set.py <directory> <scheme name>
"""
import os
import sys

import dbf

NODE = 'NAIM C(10); PRIZN_F N(2,0); PRIZN_B N(2,0); GEO_OTM N(8,2); PRESS_F N(8,2); ' \
       'PRESS_B N(8,2); TEMP_F N(6,1); TEMP_B N(6,1); PR_NAS_F N(6,1); PR_NAS_B N(6,1)'
SECTION = 'NAIM1 C(10); NAIM2 C(10); F_NUM N(2,0); B_NUM N(2,0); F_DLINA N(8,1); B_DLINA N(8,1); ' \
          'F_RASH N(10,3); B_RASH N(10,3); F_POT_UD N(8,2); B_POT_UD N(8,2)'


def write(path, spec, rows):
    table = dbf.Table(path, spec, dbf_type='db3', codepage='cp866')
    table.open(dbf.READ_WRITE)
    for row in rows:
        table.append(row)
    table.close()


def main():
    directory, name = sys.argv[1], sys.argv[2]
    base = os.path.join(directory, name)
    write(base + 'pos.dbf', NODE, [('Исток', 0, 0, 100, 160, 120, 130, 70, 20, 3)])
    write(base + 'tk.dbf', NODE, [
        ('A', 0, 0, 101, 150, 125, 129, 70, 20, 3),
        ('B', 0, 9, 99, 140, 128, 128, 70, 20, 3),
        ('X', 9, 9, 99, 0, 0, 0, 0, 0, 0),
        ('C', 0, 0, 102, 141, 127, 128, 70, 20, 3),
    ])
    write(base + 'uch.dbf', SECTION, [
        ('A', 'Исток', 1, 1, 12.6, None, 30.5, -30.5, 25, 10),
        ('A', 'B', 1, 1, 40, 41.5, -10, 10, 5, 5),
        ('C', 'A', 1, 1, 7.5, 8.5, 20.5, -20.5, 5, 5),
        ('X', 'A', 0, 0, 10, 10, 0, 0, 0, 0),
    ])


if __name__ == '__main__':
    main()
