#!/usr/bin/env python3
"""The form generator on small forms made here: what it takes, and what it refuses, loudly.

    FormgenTest.py path/to/formgen.py
"""

import os
import subprocess
import sys
import tempfile
import unittest

FORMGEN = None


def form(widgets="", tail="", form_props=""):
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>TForm1</class>
 <widget class="QWidget" name="TForm1">
  <property name="geometry"><rect><x>1</x><y>2</y><width>441</width><height>297</height></rect></property>
{form_props}
  <widget class="QPushButton" name="Button1">
   <property name="geometry"><rect><x>272</x><y>16</y><width>73</width><height>21</height></rect></property>
   <property name="text"><string>選択</string></property>
  </widget>
{widgets}
 </widget>
 <tabstops><tabstop>Button1</tabstop></tabstops>
 <connections>
  <connection><sender>Button1</sender><signal>clicked()</signal><receiver>TForm1</receiver><slot>Button1Click()</slot></connection>
 </connections>
{tail}
 <slots><slot>Button1Click()</slot><slot>Button8Click()</slot></slots>
</ui>
"""


class FormgenTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        self.ui = os.path.join(self.dir.name, "Unit1.ui")
        self.out = os.path.join(self.dir.name, "Unit1Form.h")

    def run_formgen(self, text):
        with open(self.ui, "w", encoding="utf-8") as f:
            f.write(text)
        return subprocess.run([sys.executable, FORMGEN, self.ui, self.out],
                              capture_output=True, text=True)

    def test_a_new_button_appears_with_its_binding(self):
        button8 = """  <widget class="QPushButton" name="Button8">
   <property name="geometry"><rect><x>10</x><y>20</y><width>30</width><height>40</height></rect></property>
   <property name="text"><string>a"b\\c</string></property>
  </widget>"""
        text = form(button8).replace(
            "</connections>",
            '  <connection><sender>Button8</sender><signal>clicked()</signal>'
            '<receiver>TForm1</receiver><slot>Button8Click()</slot></connection>\n'
            ' </connections>')
        r = self.run_formgen(text)
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(self.out, encoding="utf-8") as f:
            out = f.read()
        self.assertIn('.Name = "Button8"', out)
        self.assertIn("form::TRect{10, 20, 30, 40}", out)
        self.assertIn(r'.Text = "a\"b\\c"', out)
        # 選択 is E9 81 B8 E6 8A 9E in UTF-8.
        self.assertIn(r'.Text = "\351\201\270\346\212\236"', out)
        self.assertIn('form::TConnection{"Button8", "clicked", "Button8Click"}', out)

    def test_an_unchanged_table_is_not_written_again(self):
        self.assertEqual(self.run_formgen(form()).returncode, 0)
        os.utime(self.out, (1000000000, 1000000000))
        self.assertEqual(self.run_formgen(form()).returncode, 0)
        self.assertEqual(os.stat(self.out).st_mtime, 1000000000)

    def write_catalogue(self, contexts):
        ts = os.path.join(self.dir.name, "texts_en.ts")
        body = "".join(
            f"<context>\n    <name>{name}</name>\n" + "".join(
                f"    <message>\n        <source>{src}</source>\n"
                f"        <translation>{en}</translation>\n    </message>\n"
                for src, en in messages) + "</context>\n"
            for name, messages in contexts)
        with open(ts, "w", encoding="utf-8") as f:
            f.write('<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n'
                    '<TS version="2.1" language="en" sourcelanguage="ja">\n' + body + "</TS>\n")
        return ts

    def test_a_catalogue_of_some_contexts_holds_their_texts_alone(self):
        ts = self.write_catalogue([("TForm1", [("選択", "Open")]),
                                   ("SaveTexts", [("資金", "cash")])])
        out = os.path.join(self.dir.name, "catalogue.cpp")
        r = subprocess.run([sys.executable, FORMGEN, "--catalogue", ts, out,
                            "--context", "SaveTexts"], capture_output=True, text=True)
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(out, encoding="utf-8") as f:
            text = f.read()
        # 資金 is E8 B3 87 E9 87 91, 選択 E9 81 B8 E6 8A 9E in UTF-8.
        self.assertIn(r'{"SaveTexts", "\350\263\207\351\207\221", "cash"}', text)
        self.assertNotIn("Open", text)
        self.assertNotIn(r"\351\201\270", text)
        # A context the catalogue does not have is a mistake, not an empty table.
        r = subprocess.run([sys.executable, FORMGEN, "--catalogue", ts, out,
                            "--context", "Nothing"], capture_output=True, text=True)
        self.assertEqual(r.returncode, 1)
        self.assertIn("Nothing", r.stderr)

    def test_a_translation_must_keep_its_sources_placeholders(self):
        # (source, translation, taken): the values go in by number, so the order may change.
        cases = [
            ("%1 は %2 と一緒には使えません", "%2 does not go with %1", True),
            ("%1: %2（%1 --help を参照）", "%1: %2 (see %1 --help)", True),
            ("ファイルがありません", "no such file", True),
            ("資金 %1 → %2", "cash %1", False),
            ("ファイルがありません", "file %1 is missing", False),
            ("借金 %1", "loan %2", False),
            ("（%s）", "(%s)", False),
            ("%03d年", "%03d-", False),
            ("%1年", "%1-%02d", False),
            ("%1 件", "%10 items", False),
            ("100%", "100%", False),
        ]
        out = os.path.join(self.dir.name, "catalogue.cpp")
        for source, translation, taken in cases:
            with self.subTest(f"{source} / {translation}"):
                ts = self.write_catalogue([("Texts", [("選択", "Open"), (source, translation)])])
                for args in (["--check", ts], ["--catalogue", ts, out]):
                    r = subprocess.run([sys.executable, FORMGEN] + args, capture_output=True,
                                       text=True)
                    self.assertEqual(r.returncode, 0 if taken else 1, r.stderr)
                    if not taken:
                        # The line of the entry's translation.
                        self.assertIn("texts_en.ts:12:", r.stderr)

    def test_the_title_and_its_english_for_the_version_resource(self):
        with open(self.ui, "w", encoding="utf-8") as f:
            f.write(form(form_props='  <property name="windowTitle"><string>カザミドリ３ Editor'
                                    '</string></property>'))
        ts = self.write_catalogue([("Texts", [("カザミドリ３ Editor", "Wrong context")]),
                                   ("TForm1", [("選択", "Open"),
                                               ("カザミドリ３ Editor", "Kazamidori 3 Editor")])])
        r = subprocess.run([sys.executable, FORMGEN, "--title", self.ui, ts],
                           capture_output=True)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stdout.decode("utf-8"), "カザミドリ３ Editor\nKazamidori 3 Editor\n")
        ts = self.write_catalogue([("TForm1", [("選択", "Open")])])
        r = subprocess.run([sys.executable, FORMGEN, "--title", self.ui, ts],
                           capture_output=True, text=True)
        self.assertEqual(r.returncode, 1)
        self.assertIn("no English for the title", r.stderr)

    def test_the_web_form_holds_each_control_at_its_place_in_tab_order(self):
        widgets = """  <widget class="QPushButton" name="Button8">
   <property name="geometry"><rect><x>10</x><y>20</y><width>30</width><height>40</height></rect></property>
   <property name="text"><string>a"b&lt;c</string></property>
   <property name="enabled"><bool>false</bool></property>
  </widget>
  <widget class="TCSpinEdit" name="CSpinEdit1">
   <property name="geometry"><rect><x>64</x><y>64</y><width>89</width><height>21</height></rect></property>
   <property name="MaxValue" stdset="0"><number>32767</number></property>
  </widget>"""
        text = form(widgets).replace("<tabstops><tabstop>Button1</tabstop>",
                                     "<tabstops><tabstop>CSpinEdit1</tabstop><tabstop>Button8"
                                     "</tabstop><tabstop>Button1</tabstop>")
        with open(self.ui, "w", encoding="utf-8") as f:
            f.write(text)
        r = subprocess.run([sys.executable, FORMGEN, "--web", self.ui, self.out],
                           capture_output=True, text=True)
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(self.out, encoding="utf-8") as f:
            html = f.read()
        self.assertLess(html.index('id="CSpinEdit1"'), html.index('id="Button8"'))
        self.assertLess(html.index('id="Button8"'), html.index('id="Button1"'))
        self.assertIn('style="left:10px;top:20px;width:30px;height:40px" data-tr="a&quot;b&lt;c"'
                      ' disabled>a&quot;b&lt;c</button>', html)
        self.assertIn('data-max="32767"', html)
        self.assertIn('style="left:64px;top:64px;width:89px;height:21px"', html)
        # What the table refuses, the web form refuses too.
        with open(self.ui, "w", encoding="utf-8") as f:
            f.write(form('  <widget class="QCheckBox" name="CheckBox1"/>'))
        r = subprocess.run([sys.executable, FORMGEN, "--web", self.ui, self.out],
                           capture_output=True, text=True)
        self.assertEqual(r.returncode, 1)
        self.assertIn("QCheckBox", r.stderr)

    def test_what_it_does_not_know_stops_it(self):
        accessible = """  <widget class="QPushButton" name="Button8">
   <property name="accessibleName"><string>Select</string></property>
  </widget>"""
        cases = [
            # (name, form text, words the message must hold, text on the line of the fault)
            ("unknown property", form(accessible), ["Button8", "accessibleName"], "accessibleName"),
            ("unknown widget class",
             form('  <widget class="QCheckBox" name="CheckBox1"/>'), ["CheckBox1", "QCheckBox"],
             "QCheckBox"),
            ("unknown enum value",
             form('  <widget class="TCSpinEdit" name="CSpinEdit1">\n'
                  '   <property name="focusPolicy"><enum>Qt::NoFocus</enum></property>\n'
                  '  </widget>'), ["CSpinEdit1", "Qt::NoFocus"], "Qt::NoFocus"),
            ("unknown font part",
             form(form_props='  <property name="font"><font><family>X</family>'
                  '<pointsize>9</pointsize><bold>true</bold></font></property>'),
             ["TForm1", "bold"], "<bold>"),
            ("layout", form("  <layout class=\"QVBoxLayout\" name=\"l\"/>"), ["layout"], "<layout"),
            ("nested widget",
             form('  <widget class="QFrame" name="Bevel1">\n'
                  '   <widget class="QPushButton" name="Inner"/>\n  </widget>'),
             ["Bevel1", "widget"], "Inner"),
            ("handler not declared",
             form().replace("Button1Click()</slot></connection>",
                            "Missing()</slot></connection>"), ["Missing()"], "Missing()"),
            ("tab stop of no widget", form().replace("<tabstop>Button1", "<tabstop>Nobody"),
             ["Nobody"], "Nobody"),
            ("unknown section", form(tail=" <designerdata/>"), ["designerdata"], "designerdata"),
            ("not XML", form().replace("</ui>", "</uu>"), ["XML"], "</uu>"),
        ]
        for name, text, words, marker in cases:
            with self.subTest(name):
                line = next(i for i, t in enumerate(text.splitlines(), 1) if marker in t)
                if os.path.exists(self.out):
                    os.remove(self.out)
                r = self.run_formgen(text)
                self.assertEqual(r.returncode, 1, r.stderr)
                self.assertIn(f"Unit1.ui:{line}:", r.stderr)
                for w in words:
                    self.assertIn(w, r.stderr)
                self.assertFalse(os.path.exists(self.out), "a table was written all the same")


if __name__ == "__main__":
    FORMGEN = sys.argv.pop(1)
    unittest.main()
