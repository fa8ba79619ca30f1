#!/usr/bin/env python3
"""Strict checks of a GEDCOM 5.5.1 file as KITHLY exports it (UTF-8, lineage-linked).

Usage: gedcom_check.py FILE...   Prints one line per fault ("FILE:LINE: what") and exits 1 if any.
Checks: the line grammar (level, xref, tag, value), levels that step up by one at most, line length
within 255 characters, xrefs unique and every pointer resolving to a record of the right kind, every
FAMS/FAMC mirrored by HUSB/WIFE/CHIL and back, no family without members, CONC/CONT only as the
last lines under a value and never with lines of their own, dates in the GEDCOM 5.5.1 grammar, SEX
values, NAME slashes, and the header's fields (SOUR, GEDC.VERS 5.5.1, GEDC.FORM LINEAGE-LINKED,
CHAR UTF-8, SUBM resolving) with TRLR as the last line.
"""
import re
import sys

LINE = re.compile(r'^(0|[1-9][0-9]?)( @[A-Za-z0-9_][^@]{0,19}@)? ([A-Za-z0-9_]{1,31})( (.*))?$')
POINTER = re.compile(r'^@[A-Za-z0-9_][^@]{0,19}@$')

MONTHS = 'JAN|FEB|MAR|APR|MAY|JUN|JUL|AUG|SEP|OCT|NOV|DEC'
DAY = r'(0?[1-9]|[12][0-9]|3[01])'
YEAR = r'[0-9]{3,4}(/[0-9]{2})?( B\.C\.)?'
DATE = rf'(@#DGREGORIAN@ )?(({DAY} )?({MONTHS}) )?{YEAR}'
DATE_VALUE = re.compile(
    rf'^({DATE}|(ABT|CAL|EST) {DATE}|(BEF|AFT) {DATE}|BET {DATE} AND {DATE}|FROM {DATE}( TO {DATE})?|TO {DATE}'
    rf'|INT {DATE} \([^()]*\)|\([^()]*\))$')
DATE_EXACT = re.compile(rf'^{DAY} ({MONTHS}) [0-9]{{3,4}}$')
TIME = re.compile(r'^([01][0-9]|2[0-3]):[0-5][0-9](:[0-5][0-9](\.[0-9]{1,2})?)?$')

MONTH_DAYS = {'JAN': 31, 'FEB': 29, 'MAR': 31, 'APR': 30, 'MAY': 31, 'JUN': 30, 'JUL': 31, 'AUG': 31,
              'SEP': 30, 'OCT': 31, 'NOV': 30, 'DEC': 31}


def day_fits(value):
    """A day that the month has (29 FEB is let through: the year's leap is not checked)."""
    for day, month in re.findall(rf'\b{DAY} ({MONTHS})\b', value):
        if int(day) > MONTH_DAYS[month]:
            return False
    return True


def check(path):
    faults = []

    def fault(line, text):
        faults.append(f'{path}:{line}: {text}')

    raw = open(path, 'rb').read()
    if raw.startswith(b'\xef\xbb\xbf'):
        raw = raw[3:]
    try:
        text = raw.decode('utf-8')
    except UnicodeDecodeError as error:
        return [f'{path}: not UTF-8: {error}']
    if '\r' in text:
        fault(0, 'carriage return in a UTF-8 file written with line feeds')
    lines = text.split('\n')
    if lines and lines[-1] == '':
        lines.pop()
    else:
        fault(len(lines), 'last line has no line end')

    records = {}   # xref -> (tag, line)
    parsed = []    # (number, level, xref, tag, value, path)
    stack = []
    previous_level = -1
    for number, line in enumerate(lines, 1):
        if len(line) > 255:
            fault(number, f'line of {len(line)} characters')
        m = LINE.match(line)
        if not m:
            fault(number, f'not a GEDCOM line: {line[:60]!r}')
            continue
        level = int(m.group(1))
        xref = m.group(2)[1:] if m.group(2) else None
        tag = m.group(3)
        value = m.group(5) if m.group(4) else None
        if m.group(4) and m.group(5) == '':
            fault(number, 'a space but no value after the tag')
        if level > previous_level + 1:
            fault(number, f'level {level} after level {previous_level}')
        if xref and level != 0:
            fault(number, 'xref on a line below level 0')
        previous_level = level
        del stack[level:]
        stack.append(tag)
        parsed.append((number, level, xref, tag, value, '.'.join(stack)))
        if xref:
            if xref in records:
                fault(number, f'{xref} defined again (first on line {records[xref][1]})')
            records[xref] = (tag, number)

    if not parsed or parsed[0][3] != 'HEAD' or parsed[0][1] != 0:
        fault(1, 'first record is not HEAD')
    if not parsed or parsed[-1][3] != 'TRLR' or parsed[-1][1] != 0:
        fault(len(lines), 'last line is not 0 TRLR')

    head = [p for p in parsed if p[5].startswith('HEAD')]
    head_values = {p[5]: p[4] for p in head}
    for needed in ('HEAD.SOUR', 'HEAD.SUBM', 'HEAD.GEDC', 'HEAD.GEDC.VERS', 'HEAD.GEDC.FORM', 'HEAD.CHAR'):
        if needed not in head_values:
            fault(1, f'header lacks {needed}')
    if head_values.get('HEAD.GEDC.VERS') not in (None, '5.5.1'):
        fault(1, f'GEDC.VERS {head_values["HEAD.GEDC.VERS"]}')
    if head_values.get('HEAD.GEDC.FORM') not in (None, 'LINEAGE-LINKED'):
        fault(1, f'GEDC.FORM {head_values["HEAD.GEDC.FORM"]}')
    if head_values.get('HEAD.CHAR') not in (None, 'UTF-8'):
        fault(1, f'CHAR {head_values["HEAD.CHAR"]} in a UTF-8 file')
    if head_values.get('HEAD.DATE') is not None and not DATE_EXACT.match(head_values['HEAD.DATE']):
        fault(1, f'header DATE {head_values["HEAD.DATE"]!r} is no exact date')
    if head_values.get('HEAD.DATE.TIME') is not None and not TIME.match(head_values['HEAD.DATE.TIME']):
        fault(1, f'header TIME {head_values["HEAD.DATE.TIME"]!r}')

    expected_kind = {'FAMS': 'FAM', 'FAMC': 'FAM', 'HUSB': 'INDI', 'WIFE': 'INDI', 'CHIL': 'INDI',
                     'SUBM': 'SUBM', 'SOUR': 'SOUR', 'NOTE': 'NOTE', 'REPO': 'REPO', 'OBJE': 'OBJE',
                     'ALIA': 'INDI', 'ASSO': 'INDI'}
    links = {}     # (record, tag) -> [targets]
    record = None
    for index, (number, level, xref, tag, value, tagpath) in enumerate(parsed):
        following = parsed[index + 1] if index + 1 < len(parsed) else None
        if level == 0:
            record = xref
        if value is not None and POINTER.match(value):
            target = records.get(value)
            if target is None:
                fault(number, f'{tagpath} {value} points to no record')
            elif tag in expected_kind and target[0] != expected_kind[tag]:
                fault(number, f'{tagpath} {value} points to a {target[0]} record')
            if level == 1 and record:
                links.setdefault((record, tag), []).append(value)
        elif value is not None and '@' in value.replace('@@', '') and not value.startswith('@#'):
            fault(number, f'single @ in a value: {value[:60]!r}')
        if tag in ('CONC', 'CONT'):
            parent = [p for p in parsed[:index] if p[1] == level - 1][-1:] if level else []
            if level == 0:
                fault(number, f'{tag} as a record')
            elif parent and parent[0][4] is None and tag == 'CONC':
                fault(number, 'CONC under a line without a value')
            if following and following[1] > level:
                fault(number, f'{tag} with lines of its own')
            if tag == 'CONT' and value is not None and value != value.rstrip(' '):
                fault(number, 'CONT value ends in a space')
        if tag == 'DATE' and not tagpath.startswith('HEAD') and tagpath.split('.')[-2] != 'CHAN':
            if value is None:
                fault(number, f'{tagpath} without a value')
            elif not DATE_VALUE.match(value) or not day_fits(value):
                fault(number, f'{tagpath} {value!r} is not a GEDCOM 5.5.1 date')
        if tag == 'TIME' and value is not None and not TIME.match(value):
            fault(number, f'{tagpath} {value!r} is not a GEDCOM time')
        if tagpath == 'INDI.SEX':
            if value not in ('M', 'F', 'U'):
                fault(number, f'SEX {value!r}')
        if level == 1 and tag == 'NAME' and value is not None and value.count('/') not in (0, 2):
            fault(number, f'NAME {value!r} has {value.count("/")} slashes')

    # CONC/CONT lines come before any other line under the same value.
    for index, (number, level, xref, tag, value, tagpath) in enumerate(parsed):
        if tag in ('CONC', 'CONT') and index > 0:
            before = parsed[index - 1]
            if before[1] == level and before[3] not in ('CONC', 'CONT'):
                fault(number, f'{tag} after a line of another kind under the same value')

    sexes, owner = {}, None
    for number, level, xref, tag, value, tagpath in parsed:
        owner = xref if level == 0 else owner
        if tagpath == 'INDI.SEX':
            sexes[owner] = value
    for xref, (kind, number) in records.items():
        if kind == 'INDI':
            for fam in links.get((xref, 'FAMS'), []):
                spouses = links.get((fam, 'HUSB'), []) + links.get((fam, 'WIFE'), [])
                if xref not in spouses:
                    fault(number, f'{xref} FAMS {fam}, but {fam} has it neither as HUSB nor WIFE')
            for fam in links.get((xref, 'FAMC'), []):
                if xref not in links.get((fam, 'CHIL'), []):
                    fault(number, f'{xref} FAMC {fam}, but {fam} has no CHIL {xref}')
            for fam in set(links.get((xref, 'FAMS'), [])):
                if links[(xref, 'FAMS')].count(fam) > 1:
                    fault(number, f'{xref} FAMS {fam} twice')
        elif kind == 'FAM':
            husbands = links.get((xref, 'HUSB'), [])
            wives = links.get((xref, 'WIFE'), [])
            children = links.get((xref, 'CHIL'), [])
            if len(husbands) > 1 or len(wives) > 1:
                fault(number, f'{xref} has {len(husbands)} HUSB and {len(wives)} WIFE')
            if not husbands and not wives and not children:
                fault(number, f'{xref} has no members')
            for spouse in husbands + wives:
                if xref not in links.get((spouse, 'FAMS'), []):
                    fault(number, f'{xref} has spouse {spouse}, whose record has no FAMS {xref}')
            for child in children:
                if xref not in links.get((child, 'FAMC'), []):
                    fault(number, f'{xref} CHIL {child}, whose record has no FAMC {xref}')
                if children.count(child) > 1:
                    fault(number, f'{xref} CHIL {child} twice')
            for spouse in husbands:
                if sexes.get(spouse) == 'F':
                    fault(number, f'{xref} HUSB {spouse} is female')
            for spouse in wives:
                if sexes.get(spouse) == 'M':
                    fault(number, f'{xref} WIFE {spouse} is male')
    return faults


def main():
    faults = []
    for path in sys.argv[1:]:
        found = check(path)
        faults += found
        print(f'{path}: {len(found)} faults' if found else f'{path}: ok')
    for line in faults:
        print(line)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
