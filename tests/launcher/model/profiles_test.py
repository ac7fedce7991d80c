#!/usr/bin/env python3
"""`lmtool profiles` against the profile tables in profile_tables.md, field by
field for all 22 rows, and the choice of a profile by system name."""
import json
import os
import re
import subprocess
import sys
import unittest

LMTOOL = sys.argv.pop(1)
TABLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "profile_tables.md")


def cells(line):
    return [c.strip() for c in line.strip().strip('|').split('|')]
def quoted(t):
    return re.findall(r'"([^"]*)"', t)
def parse(path):
    with open(path) as f:
        lines=[l for l in f if l.startswith('|')]
    t1=[cells(l) for l in lines[2:24]]
    t2=[cells(l) for l in lines[26:48]]
    t3=[cells(l) for l in lines[50:72]]
    rows=[]
    other={c[0].strip('"'):c for c in t2}
    for c in t1:
        table=c[0].strip('`'); cid=quoted(c[1])[0]
        r={'table':table,'console_id':cid,'system_name':quoted(c[2])[0],
           'binds_id':(quoted(c[3])[0] if c[3]!='none' else None),'media_noun':quoted(c[4])[0],
           'button_count':int(c[5]),'players':int(c[6])}
        pm=c[7]
        if pm=='none': r['pad_modes']=None
        else:
            r['pad_modes']=[{'id':int(a),'label':b,'button_count':int(n)} for a,b,n in re.findall(r'(\d+) "([^"]*)" (\d+)',pm)]
        r['pad_mode_count']=len(r['pad_modes'] or [])
        r['save_kind']=int(c[8]); r['card_slots']=int(c[9]); r['tabbed_home']=int(c[10]); r['n64_paks']=int(c[11])
        r['verify_media']=int(c[12])
        hb=c[13]; mask=0
        if hb!='0':
            for part in hb.replace('bits','').replace('bit','').split(','):
                part=part.strip()
                if '-' in part:
                    a,b=map(int,part.split('-'))
                    for i in range(a,b+1): mask|=1<<i
                else: mask|=1<<int(part)
        r['hotkey_mask']=mask
        r['screen_kind_count']=int(c[14])
        r['file_patterns']=quoted(c[15]); r['file_pattern_count']=len(r['file_patterns'])
        r['picker_label']=quoted(c[16])[0]
        o=other[cid]
        r['buttons']=[{'name':n,'index':int(i)} for n,i in re.findall(r'"([^"]*)" (\d+)',o[1])]
        pages=o[2].split(' / ')
        r['home_panels'],r['settings_panels'],r['controller_panels']=[quoted(p) for p in pages]
        pics=[p.strip() for p in o[3].split(';')]
        pics=[quoted(p)[0] if p!='none' else None for p in pics]
        r['pad_picture'],r['pad_picture_analog'],r['pad_picture_digital'],r['brand_picture'],r['wordmark_picture']=pics
        for k in ('binding_players','controller_layout','ws_cells','frame_interpolation','verdict_details','audio_layout'): r[k]=0
        r['screen_kinds']=None; r['renderer_labels']=None; r['gamepad_bind_order']=None; r['bind_order_rows']=0; r['bind_order_columns']=0
        for part in [p.strip() for p in o[4].split(';')]:
            m=re.match(r'(\w+) (\d+)$',part)
            if m: r[m.group(1)]=int(m.group(2)); continue
            if part.startswith('screen kinds'): r['screen_kinds']=quoted(part); continue
            if part.startswith('renderer_labels'): r['renderer_labels']=quoted(part); continue
            m=re.match(r'gamepad_bind_order (\d+)x(\d+) \(([\d ]+)\)',part)
            if m:
                r['bind_order_rows']=int(m.group(1)); r['bind_order_columns']=int(m.group(2))
                r['gamepad_bind_order']=[int(x) for x in m.group(3).split()]; continue
            raise Exception('unknown '+part)
        r['card_reader']=None; r['disc_reader']=None; r['start_from_supported']=0
        rows.append(r)
    choice=[(quoted(c[0]), c[1].strip('`')) for c in t3]
    return rows, choice


def lmtool(*args):
    r = subprocess.run([LMTOOL, *args], capture_output=True, text=True)
    assert r.returncode == 0, r.stderr
    return json.loads(r.stdout)


class Profiles(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.rows, cls.choice = parse(TABLES)
        cls.got = lmtool("profiles")

    def test_every_field_of_every_row(self):
        self.assertEqual(len(self.got), 22)
        for want, got in zip(self.rows, self.got):
            with self.subTest(table=want["table"]):
                self.assertEqual(set(got), set(want))
                for field, value in want.items():
                    self.assertEqual(got[field], value, field)
        self.assertEqual(len(self.got[0]), 42)  # 41 fields and the table name

    def test_choice_by_every_name_in_both_cases(self):
        by_table = {r["table"]: r["console_id"] for r in self.rows}
        for names, table in self.choice:
            for name in names:
                for spelled in (name.lower(), name[:1].lower() + name[1:].upper()):
                    with self.subTest(name=spelled):
                        got = lmtool("model", "bare", "--system", spelled)["profile"]
                        self.assertEqual(got, by_table[table])

    def test_fallbacks(self):
        cases = [
            (("bare", "--system", "PHILIPS CD-I "), "snes"),
            (("cdi", "--system", "PHILIPS CD-I "), "psx"),
            (("bare", "--system", ""), "snes"),
            (("bare",), "snes"),
        ] + [(("bare", "--system", "", "--switch", s), "psx")
             for s in ("bios", "pad-modes", "window-size", "renderer", "resolution")]
        for args, profile in cases:
            with self.subTest(args=args):
                self.assertEqual(lmtool("model", *args)["profile"], profile)


if __name__ == "__main__":
    unittest.main()
