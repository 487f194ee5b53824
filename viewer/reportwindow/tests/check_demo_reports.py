#!/usr/bin/python3
"""Every report of the calculated demo network, end to end.

Writes the demo network with netfixture, calculates it with netcalc, builds
every report with viewer_report_dump and checks:
- the table and index files are byte-identical after all reports (md5);
- every ".prn" export reads as code page 1251 text (iconv) and follows the
  export layout (counts, header, alignment letters, title, cells);
- the scheme-wide sections, consumers and heat sources reports against the
  tables read independently with dbfread, formatted here;
- each PDF has row pages x column pages pages (pdfinfo) and its first page
  carries the report (pdftotext);
- on paper, at the printer's resolution, every word pdftotext reads is (a
  piece of, where a column page cuts a header cell spanning columns) a word
  of one text of the report (a header line, a title label or value, a cell):
  neighbouring cells stand apart rather than reading as one word.

usage: check_demo_reports.py <netfixture> <netcalc> <viewer_report_dump> <demo.net> <output folder>
"""
import hashlib
import os
import re
import struct
import subprocess
import sys
import tempfile

import dbfread

netfixture, netcalc, dump, description, output = sys.argv[1:6]
failures = []
checks = [0]


def check(condition, message):
    checks[0] += 1
    if not condition:
        failures.append(message)


def md5_all(folder):
    return {name: hashlib.md5(open(os.path.join(folder, name), 'rb').read()).hexdigest()
            for name in sorted(os.listdir(folder)) if name.lower().endswith(('.dbf', '.cdx'))}


def table(prefix, name):
    return list(dbfread.DBF(prefix + name + '.dbf', encoding='cp866', raw=True, ignore_missing_memofile=True))


def text(record, field):
    return record[field].decode('cp866').strip()


def number(record, field):
    """The field's number as the viewer reads it: the nearest 32-bit real."""
    raw = record[field].strip()
    try:
        value = float(raw)
    except ValueError:
        return 0.0
    return struct.unpack('<f', struct.pack('<f', value))[0]


def read_prn(path):
    data = open(path, 'rb').read()
    utf8 = subprocess.run(['iconv', '-f', 'CP1251', '-t', 'UTF-8'], input=data, capture_output=True, check=True).stdout
    lines = utf8.decode('utf-8').split('\r\n')
    check(lines[-1] == '', path + ': the last line ends with CR LF')
    lines = lines[:-1]
    check(lines[0] == 'OLDGBR', path + ': first line')
    labels, values, columns, grid_rows, fixed = (int(x) for x in lines[1:6])
    rows = grid_rows - 1
    check(len(lines[7]) == columns and all(c in '<!>н' for c in lines[7]), path + ': alignment letters')
    check(len(lines) == 8 + labels + values + rows * columns, path + ': line count')
    at = 8
    title = lines[at:at + labels], lines[at + labels:at + labels + values]
    at += labels + values
    cells = [lines[at + r * columns:at + (r + 1) * columns] for r in range(rows)]
    return {'columns': columns, 'fixed': fixed, 'header': lines[6], 'title': title, 'cells': cells}


def header_lines(description):
    """The text lines of every header cell of a header description."""
    cells, stack, escape = [], [], False
    current = {'lines': [''], 'vertical': False, 'horizontal': False, 'removed': set()}
    for c in description:
        if escape:
            escape = False
            current['lines'][-1] += c
        elif c == "'":
            escape = True
        elif c == '(':
            stack.append(current)
            current = {'lines': [''], 'vertical': False, 'horizontal': False, 'removed': set()}
            cells.append(current)
        elif c == ')' and stack:
            current = stack.pop()
        elif not current['vertical'] and c in '+#-':
            current['vertical'] = True
        elif not current['horizontal'] and c in '<!>':
            current['horizontal'] = True
        elif c in '{}^_' and c not in current['removed']:
            current['removed'].add(c)
        elif c == '&':
            current['lines'].append('')
        else:
            current['lines'][-1] += c
    return [line for cell in cells for line in cell['lines']]


def report_words(prn):
    texts = header_lines(prn['header']) + prn['title'][0] + prn['title'][1]
    texts += [cell for row in prn['cells'] for cell in row]
    # A letter-spaced text ("П е р е м ы ч к а") reads as one word without its blanks.
    return {word for text in texts for word in text.split() + [text.replace(' ', '')]}


def printed_words(pdf):
    """The words pdftotext reads on every page, line by line as they stand on the paper (-layout:
    a hyphen ending a header line is not joined to the word under it)."""
    return subprocess.run(['pdftotext', '-layout', pdf, '-'], capture_output=True, text=True).stdout.split()


def fixed(width, decimals, value):
    result = '%*.*f' % (width, decimals, value)
    if re.fullmatch(r'\s*-0\.?0*', result):
        result = result.replace('-', ' ' if len(result) <= width else '', 1)
    return result


def padded(width, decimals, minimum, value):
    result = ' ' if value == 0 else fixed(width, decimals, value)
    return result.rjust(minimum)


with tempfile.TemporaryDirectory() as work:
    prefix = os.path.join(work, 'DEMO')
    subprocess.run([netfixture, description, prefix], check=True)
    subprocess.run([netcalc, prefix], cwd=work, check=True, stdout=subprocess.DEVNULL)
    before = md5_all(work)
    os.makedirs(output, exist_ok=True)
    result = subprocess.run([dump, prefix, output], capture_output=True, text=True,
                            env=dict(os.environ, QT_QPA_PLATFORM='offscreen'))
    check(result.returncode == 0, 'viewer_report_dump failed: ' + result.stderr)
    check(md5_all(work) == before, 'a table or index file changed while the reports were built')
    check(sorted(md5_all(work)) == sorted(before), 'files appeared or vanished')

    reports = {}
    for line in result.stdout.splitlines():
        m = re.fullmatch(r'(\S+) rows=(\d+) pages=(\d+)x(\d+)', line)
        if m:
            reports[m.group(1)] = (int(m.group(2)), int(m.group(3)), int(m.group(4)))
    for name in ('way-k0', 'way-k5', 'way-k7', 'scheme-k0', 'scheme-k5', 'scheme-k6', 'scheme-k9'):
        check(name in reports, name + ' was not built')

    nodes = {}
    for kind in ('tk', 'pos', 'pot', 'obp', 'ctp', 'zdv', 'nas', 'krd'):
        for r in table(prefix, kind):
            if (text(r, 'PRIZN_F') == '0' or text(r, 'PRIZN_B') == '0') and text(r, 'NAIM') not in nodes:
                nodes[text(r, 'NAIM')] = r

    for name, (rows, row_pages, column_pages) in reports.items():
        prn = read_prn(os.path.join(output, name + '.prn'))
        check(len(prn['cells']) == rows, name + ': rows')
        pdf = os.path.join(output, name + '.pdf')
        info = subprocess.run(['pdfinfo', pdf], capture_output=True, text=True).stdout
        pages = re.search(r'Pages:\s+(\d+)', info)
        check(pages is not None and int(pages.group(1)) == row_pages * column_pages, name + ': PDF pages')
        first = subprocess.run(['pdftotext', '-f', '1', '-l', '1', pdf, '-'], capture_output=True, text=True).stdout
        check(prn['title'][0][0] in first, name + ': the first page shows the report\'s name')
        words = report_words(prn)
        glued = [word for word in printed_words(pdf) if not any(word in whole for whole in words)]
        check(not glued, name + ': cells printed together: ' + ' '.join(glued[:8]))

    # Scheme-wide sections: the calculated records in the order of their
    # end names (cp866 bytes, then record number).
    sections = [(r['NAIM1'] + r['NAIM2'], i, r) for i, r in enumerate(table(prefix, 'uch'))
                if text(r, 'F_NUM') == '1' or text(r, 'B_NUM') == '1']
    sections.sort(key=lambda s: (s[0], s[1]))
    cells = read_prn(os.path.join(output, 'scheme-k9.prn'))['cells']
    check(len(cells) == len(sections), 'scheme sections: one row per calculated section')
    for row, (_, _, r) in zip(cells, sections):
        reversed_flow = number(r, 'F_RASH') < 0
        start, end = (text(r, 'NAIM1'), text(r, 'NAIM2')) if reversed_flow else (text(r, 'NAIM2'), text(r, 'NAIM1'))
        gauge = lambda n, f: fixed(6, 2, number(nodes[n], f) - number(nodes[n], 'GEO_OTM'))
        expected = {0: start, 1: end, 2: fixed(6, 1, number(r, 'F_DLINA')), 3: fixed(4, 0, number(r, 'F_DIAM')),
                    10: fixed(9, 2, abs(number(r, 'F_RASH'))), 11: fixed(5, 1, number(r, 'F_SKOR')),
                    12: gauge(start, 'PRESS_F'), 13: gauge(end, 'PRESS_F'), 14: fixed(6, 2, number(r, 'F_POT')),
                    20: gauge(start, 'PRESS_B'), 21: gauge(end, 'PRESS_B')}
        for column, value in expected.items():
            check(row[column] == value, 'scheme sections %s-%s column %d: %r, expected %r'
                  % (start, end, column, row[column], value))

    # Consumers: the first row of each calculated consumer, in the order of
    # the names (code page 1251 bytes), as the scheme's node list holds them.
    cells = read_prn(os.path.join(output, 'scheme-k5.prn'))['cells']
    firsts = [row for row in cells if row[0] != '']
    consumers = sorted((r for r in table(prefix, 'pot') if text(r, 'NAIM') in nodes),
                       key=lambda r: text(r, 'NAIM').encode('cp1251'))
    check(len(firsts) == len(consumers), 'consumers: one first row each')
    for row, r in zip(firsts, consumers):
        expected = {0: text(r, 'NAIM'), 1: text(r, 'ADRESS') + text(r, 'NAIM_ABON'),
                    3: fixed(6, 1, number(r, 'PRESS_F') - number(r, 'GEO_OTM')),
                    5: fixed(6, 1, number(r, 'PRESS_F') - number(r, 'PRESS_B')),
                    24: ' ' if number(r, 'SUM_RASH') == 0 else fixed(7, 2, number(r, 'SUM_RASH'))}
        for column, value in expected.items():
            check(row[column] == value, 'consumer %s column %d: %r, expected %r' % (text(r, 'NAIM'), column,
                                                                                    row[column], value))

    # Heat sources: gauge heads in m and kgf/cm2, heat output.
    cells = read_prn(os.path.join(output, 'scheme-k0.prn'))['cells']
    sources = [r for r in table(prefix, 'pos') if text(r, 'NAIM') in nodes]
    check(len(cells) == len(sources), 'one row per source')
    for row, r in zip(cells, sources):
        gauge = number(r, 'PRESS_F') - number(r, 'GEO_OTM')
        expected = {0: text(r, 'NAIM'), 2: padded(4, 1, 6, gauge), 3: padded(4, 1, 6, gauge / 9.81),
                    14: padded(7, 3, 10, number(r, 'TEPL_MOCSN'))}
        if text(r, 'PRIZN_IST') == 'Основ.':
            expected[5] = padded(4, 2, 9, number(r, 'SUM_RASH'))
        for column, value in expected.items():
            check(row[column] == value, 'source column %d: %r, expected %r' % (column, row[column], value))

    # Sections along the longest way: the record joining each pair of way
    # nodes, its flows shown in the way's direction.
    way = [line[4:].split(' ; ') for line in result.stdout.splitlines() if line.startswith('way ')]
    check(len(way) == 1, 'the dump names its way')
    names = [n for n in way[0] if n.strip()] if way else []
    cells = read_prn(os.path.join(output, 'way-k7.prn'))['cells']
    check(len(cells) == len(names) - 1, 'way sections: one row per step')
    uch = table(prefix, 'uch')
    for row, (a, b) in zip(cells, zip(names, names[1:])):
        record = next((r for r in uch if text(r, 'F_NUM') == '1' and
                       {text(r, 'NAIM1'), text(r, 'NAIM2')} == {a, b}), None)
        check(record is not None, 'a section joins %s and %s' % (a, b))
        if record is None:
            continue
        sign = -1 if text(record, 'NAIM1') == a else 1
        expected = {0: a, 1: b, 2: text(record, 'F_DLINA'), 3: text(record, 'F_DIAM'),
                    10: padded(3, 2, 5, sign * number(record, 'F_RASH')), 11: text(record, 'F_SKOR'),
                    18: padded(3, 2, 5, sign * number(record, 'B_RASH'))}
        for column, value in expected.items():
            check(row[column] == value, 'way section %s-%s column %d: %r, expected %r' % (a, b, column, row[column],
                                                                                        value))

for f in failures:
    print('FAIL:', f)
print('%d checks, %d failures' % (checks[0], len(failures)))
sys.exit(1 if failures else 0)
