#!/usr/bin/env python3
"""Compares a GEDCOM file, person by person, with KITHLY's export of its import, and names every
difference that the import's summary does not name.

Usage: gedcom_compare.py ORIGINAL EXPORT SUMMARY
Persons are matched in file order (the import numbers them so; the export's REFN is that number).
Compared: name, sex, birth/death/burial dates and places, marriages (spouse, date, place), divorces,
parents, children and notes. A difference is named when the summary lists the original's line, counts
the line's tag path (or one it stands under), or the exported person's notes keep the original value.
Prints one line per unnamed difference and a last line with the counts; exits 1 if any.
"""
import re
import sys
import unicodedata


# ANSEL's letters and signs as GEDCOM reads them (with its additions); its combining marks, 0xE0 to 0xFE, are
# left out, since the comparison is of plain letters.
ANSEL = {0xA1: 'Ł', 0xA2: 'Ø', 0xA3: 'Đ', 0xA4: 'Þ', 0xA5: 'Æ', 0xA6: 'Œ', 0xA7: 'ʹ', 0xA8: '·', 0xA9: '♭',
         0xAA: '®', 0xAB: '±', 0xAC: 'Ơ', 0xAD: 'Ư', 0xAE: 'ʼ', 0xB0: 'ʻ', 0xB1: 'ł', 0xB2: 'ø', 0xB3: 'đ',
         0xB4: 'þ', 0xB5: 'æ', 0xB6: 'œ', 0xB7: 'ʺ', 0xB8: 'ı', 0xB9: '£', 0xBA: 'ð', 0xBC: 'ơ', 0xBD: 'ư',
         0xBE: '□', 0xBF: '■', 0xC0: '°', 0xC1: 'ℓ', 0xC2: '℗', 0xC3: '©', 0xC4: '♯', 0xC5: '¿', 0xC6: '¡',
         0xC7: 'ß', 0xC8: '€', 0xCD: 'e', 0xCE: 'o', 0xCF: 'ß'}


def decode(raw):
    head = re.search(rb'\n\s*1\s+CHAR\s+(\S+)', raw[:4000])
    charset = head.group(1).upper() if head else b''
    if charset == b'ANSEL':
        return ''.join(chr(c) if c < 0x80 else ANSEL.get(c, '' if 0xE0 <= c <= 0xFE else '\ufffd') for c in raw)
    if charset in (b'ANSI', b'IBMPC'):
        return raw.decode('cp1252' if charset == b'ANSI' else 'cp437', 'replace')
    if raw.startswith(b'\xff\xfe') or (len(raw) > 1 and raw[1] == 0):
        return raw.decode('utf-16-le', 'replace').lstrip('\ufeff')
    if raw.startswith(b'\xfe\xff') or (len(raw) > 1 and raw[0] == 0):
        return raw.decode('utf-16-be', 'replace').lstrip('\ufeff')
    try:
        return raw.decode('utf-8').lstrip('\ufeff')
    except UnicodeDecodeError:
        return raw.decode('latin-1')


class Node:
    def __init__(self, level, xref, tag, value, line, path):
        self.level, self.xref, self.tag, self.value, self.line, self.path = level, xref, tag, value, line, path
        self.children = []

    def first(self, tag):
        return next((c for c in self.children if c.tag == tag), None)

    def all(self, tag):
        return [c for c in self.children if c.tag == tag]

    def text(self):
        """The value with its CONC and CONT lines."""
        t = self.value or ''
        for c in self.children:
            if c.tag == 'CONC':
                t += c.value or ''
            elif c.tag == 'CONT':
                t += '\n' + (c.value or '')
        return t


def parse(path):
    records, stack = [], []
    for number, line in enumerate(decode(open(path, 'rb').read()).splitlines(), 1):
        m = re.match(r'^\s*(\d+)\s+(@[^@]+@\s+)?(\S+)(?: (.*))?$', line)
        if not m:
            continue
        level = int(m.group(1))
        if level > len(stack):
            continue
        del stack[level:]
        tag = m.group(3).upper()
        path = '.'.join([n.tag for n in stack] + [tag])
        node = Node(level, m.group(2).strip() if m.group(2) else None, tag, m.group(4), number, path)
        (stack[-1].children if stack else records).append(node)
        stack.append(node)
    return records


PLAIN = str.maketrans({'ø': 'o', 'Ø': 'O', 'ł': 'l', 'Ł': 'L', 'đ': 'd', 'Đ': 'D', 'ß': 'ss', 'æ': 'ae', 'Æ': 'AE',
                       'œ': 'oe', 'Œ': 'OE', 'ı': 'i', 'þ': 'th', 'Þ': 'TH', 'ð': 'd', 'Ð': 'D', '®': 'R', '©': 'C',
                       '℗': 'P'})


def letters(s):
    """Plain letters and digits only, in capitals: what survives every character set, the plain letters the
    family files write for characters code page 437 lacks (the summary counts them) and the surname capitals."""
    s = unicodedata.normalize('NFKD', (s or '').translate(PLAIN))
    return re.sub(r'[^A-Z0-9]', '', ''.join(c for c in s if not unicodedata.combining(c)).upper().replace('SS', 'S'))


def words(s):
    """In capitals with single blanks, and years without leading zeros (0020 and 020 are one year)."""
    return re.sub(r'\b0+(\d{2,})\b', r'\1', ' '.join((s or '').upper().split()))


def place_parts(s):
    return [letters(p) for p in (s or '').split(',') if letters(p)]


class Family:
    def __init__(self, records):
        self.by_xref = {r.xref: r for r in records if r.xref}
        self.persons = [r for r in records if r.tag == 'INDI']

    def deref(self, value):
        return self.by_xref.get((value or '').strip())

    def notes_of(self, node):
        out = []
        for n in node.all('NOTE'):
            target = self.deref(n.value)
            out.append(target.text() if target is not None else n.text())
        return out

    def event(self, record, tag):
        e = record.first(tag)
        if e is None:
            return None
        date, place = e.first('DATE'), e.first('PLAC')
        return (e, date, place)


def main():
    original_path, export_path, summary_path = sys.argv[1:4]
    a, b = Family(parse(original_path)), Family(parse(export_path))
    summary = open(summary_path, encoding='utf-8', errors='replace').read()
    named_lines = {int(n) for n in re.findall(r'line (\d+)', summary)}
    named_paths = set(re.findall(r'^\s+([A-Z_][A-Z0-9_.()a-z]*) \d+$', summary, re.M))
    faults = []
    by_index = {}
    for k, p in enumerate(a.persons):
        by_index[p.xref] = k
    export_index = {p.xref: k for k, p in enumerate(b.persons)}

    def named(node, kept_notes, *values):
        if node is None:
            return False
        if node.line in named_lines or node.path in named_paths or \
                node.path.startswith(tuple(q + '.' for q in named_paths)):
            return True
        notes = words(' '.join(kept_notes))
        return any(v and words(v) in notes for v in values)

    def fault(person, what):
        faults.append(f'{original_path}: {person.xref} (line {person.line}): {what}')

    if len(b.persons) > len(a.persons):
        faults.append(f'{original_path}: the export has {len(b.persons)} persons, the original {len(a.persons)}')
    for k, p in enumerate(a.persons):
        if k >= len(b.persons):
            if not named(p, []):
                fault(p, 'missing from the export')
            continue
        q = b.persons[k]
        notes = b.notes_of(q)
        name_a, name_b = p.first('NAME'), q.first('NAME')
        if name_a is not None and (name_b is None or letters(name_a.value) != letters(name_b.value)):
            if not named(name_a, notes, (name_a.value or '').replace('/', '')):
                fault(p, f'name {name_a.value!r} exported as {name_b.value if name_b else None!r}')
        sex_a, sex_b = p.first('SEX'), q.first('SEX')
        sa = (sex_a.value or '').strip().upper()[:1] if sex_a else ''
        sb = (sex_b.value or '').strip() if sex_b else ''
        if sa in ('M', 'F') and sa != sb and not named(sex_a, notes):
            fault(p, f'sex {sa} exported as {sb or None}')
        if sb in ('M', 'F') and sa != sb:
            fault(p, f'sex {sb} exported, the original has {sa or None}')
        for tag, label in (('BIRT', 'Birth'), ('DEAT', 'Death'), ('BURI', 'Burial')):
            compare_event(a.event(p, tag), b.event(q, tag), label, notes, named, lambda w: fault(p, w))
        for n in p.all('NOTE'):
            target = a.deref(n.value)
            text = target.text() if target is not None else n.text()
            if letters(text) and letters(text) not in letters(' '.join(notes)) and \
                    not named(target if target is not None else n, notes):
                fault(p, f'note {text[:40]!r} (line {n.line}) not in the export')

        def relatives(family, record, role_tag, wanted):
            """The persons in `wanted` roles of the families that link `record` by `role_tag`, from either
            side: the person's FAMS/FAMC or the family's HUSB/WIFE/CHIL."""
            roles = ('HUSB', 'WIFE') if role_tag == 'FAMS' else ('CHIL',)
            families = [(family.deref(link.value), link) for link in record.all(role_tag)]
            families += [(f, m) for f in family.by_xref.values() if f.tag == 'FAM'
                         for t in roles for m in f.all(t) if m.value == record.xref]
            out, seen = [], set()
            for fam, link in families:
                if fam is None or fam.xref in seen:
                    continue
                seen.add(fam.xref)
                for t in wanted:
                    out += [(family.deref(m.value), link, fam) for m in fam.all(t)]
            return [(r, link, fam) for r, link, fam in out if r is not None and r is not record]

        def compare_people(kind, wanted_a, wanted_b):
            got = {export_index.get(r.xref) for r, _, _ in wanted_b}
            for r, link, fam in wanted_a:
                members = [m for m in fam.children if m.value in (p.xref, r.xref)]
                if by_index.get(r.xref) not in got and not any(named(n, notes) for n in [link, fam] + members):
                    fault(p, f'{kind} {r.xref} not in the export')
            had = {by_index.get(r.xref) for r, _, _ in wanted_a}
            for r, link, fam in wanted_b:
                if export_index.get(r.xref) not in had:
                    fault(p, f'{kind} {r.xref} of the export is not in the original')

        compare_people('parent', relatives(a, p, 'FAMC', ('HUSB', 'WIFE')), relatives(b, q, 'FAMC', ('HUSB', 'WIFE')))
        compare_people('child', relatives(a, p, 'FAMS', ('CHIL',)), relatives(b, q, 'FAMS', ('CHIL',)))
        spouses_a = relatives(a, p, 'FAMS', ('HUSB', 'WIFE'))
        spouses_b = relatives(b, q, 'FAMS', ('HUSB', 'WIFE'))
        compare_people('spouse', spouses_a, spouses_b)
        for r, link, fam in {(r.xref, fam.xref): (r, link, fam) for r, link, fam in spouses_a}.values():
            match = [f for s, _, f in spouses_b if export_index.get(s.xref) == by_index.get(r.xref)]
            if not match:
                continue
            for tag, label in (('MARR', 'Marriage'), ('DIV', 'Divorce')):
                exported = b.event(match[0], tag)
                # The files hold a divorce inside a marriage: a bare MARR Y beside a divorce is no claim.
                if tag == 'MARR' and exported and (exported[0].value or '') == 'Y' and not exported[0].children \
                        and match[0].first('DIV') is not None:
                    continue
                compare_event(a.event(fam, tag), exported, label, notes, named,
                              lambda w: fault(p, f'with {r.xref}: {w}'), family=True)
    for line in faults:
        print(line)
    print(f'{original_path}: {len(a.persons)} persons compared, {len(faults)} unnamed differences')
    return 1 if faults else 0


def compare_event(ea, eb, label, notes, named, fault, family=False):
    if ea is None:
        if eb is not None:
            fault(f'{label} exported, the original has none')
        return
    event, date, place = ea
    if (event.value or '').strip().upper() == 'N':
        if eb is not None:
            fault(f'{label} exported, the original says it did not happen')
        return
    if eb is None:
        if (date is not None or place is not None or (event.value or '').strip().upper() == 'Y') and \
                not named(event, notes):
            fault(f'{label} (line {event.line}) not in the export')
        return
    _, date_b, place_b = eb
    if date is not None and date.value and (date_b is None or words(date.value) != words(date_b.value)):
        if not named(date, notes, f'{label} date as written: {date.value.strip()}'):
            fault(f'{label} date {date.value!r} (line {date.line}) exported as '
                  f'{date_b.value if date_b else None!r}')
    if place is not None and place.value and \
            (place_b is None or place_parts(place.value) != place_parts(place_b.value)):
        if not named(place, notes, f'{label} place as written: {place.value.strip()}'):
            fault(f'{label} place {place.value!r} (line {place.line}) exported as '
                  f'{place_b.value if place_b else None!r}')


if __name__ == '__main__':
    sys.exit(main())
