#!/usr/bin/env python3
"""Turns a Qt Designer form file (Unit1.ui) into a C++ table of its controls (FormTable.h).

    formgen.py FORM.ui OUTPUT.h [--namespace NAME]
    formgen.py --catalogue TEXTS.ts OUTPUT.cpp [--context NAME]...
    formgen.py --title FORM.ui TEXTS.ts
    formgen.py --check TEXTS.ts
    formgen.py --web FORM.ui OUTPUT.html

The second form turns a Qt Linguist catalogue into the program's Translate() for a program
without Qt, so that a text is translated once, in the .ts, for both builds; with --context, of
those contexts' texts alone (kz3save carries only its own). An entry without its translation, or
one the catalogue marks obsolete, stops the build, and so does one whose placeholders (%1 ... %9)
are not its source's, or a text with any other % (a printf format). The third prints the form's
title and its English, one a line, for the Windows version resource. The fourth checks the whole
catalogue so, and writes nothing: the Qt build's check, which lrelease does not make. The fifth
writes the form as the web page's HTML (web/make-page.py builds the page around it).

The Qt build reads the same form through uic; a back end without Qt builds its controls from this
table, so a control added to the form file appears in both. Only what the form uses today is
understood. Anything else -- a widget class, a property, a value, an element -- stops the build
with its line in the form file, so that it is added here on purpose instead of being lost.
"""

import os
import re
import sys
import xml.parsers.expat


class FormError(Exception):
    pass


class Node:
    def __init__(self, tag, attrs, line):
        self.tag = tag
        self.attrs = attrs
        self.line = line
        self.children = []
        self.text = ""

    def child(self, tag):
        for c in self.children:
            if c.tag == tag:
                return c
        return None


def parse(path):
    """The form file as a tree of Nodes that know their line."""
    parser = xml.parsers.expat.ParserCreate("UTF-8")
    stack = []
    root = []

    def start(tag, attrs):
        node = Node(tag, attrs, parser.CurrentLineNumber)
        if stack:
            stack[-1].children.append(node)
        else:
            root.append(node)
        stack.append(node)

    def end(_tag):
        stack.pop()

    def chars(data):
        if stack:
            stack[-1].text += data

    parser.StartElementHandler = start
    parser.EndElementHandler = end
    parser.CharacterDataHandler = chars
    try:
        with open(path, "rb") as f:
            parser.ParseFile(f)
    except xml.parsers.expat.ExpatError as e:
        raise FormError(f"{path}:{e.lineno}: not well-formed XML: {e}") from None
    return root[0]


class Generator:
    # Widget classes and the properties each may have. The form itself is the top QWidget.
    CLASSES = {
        "QWidget": {"geometry", "windowTitle", "font", "windowIcon"},
        "TOpenDialog": {"Title", "Filter"},
        "TLabel": {"geometry", "font", "palette", "Caption"},
        "TCSpinEdit": {"geometry", "MaxValue", "focusPolicy"},
        "TComboBox": {"geometry", "font", "editable", "maxVisibleItems", "insertPolicy"},
        "TListView": {"geometry", "font"},
        "QFrame": {"geometry", "frameShape", "frameShadow"},
        "QPushButton": {"geometry", "font", "text", "autoDefault", "shortcut", "enabled"},
    }
    # Child elements other than <property> that a class may hold.
    CHILDREN = {"TComboBox": {"item"}, "TListView": {"column"}}

    ENUMS = {
        "focusPolicy": {"Qt::StrongFocus": "form::TFocusPolicy::Strong"},
        "insertPolicy": {"QComboBox::NoInsert": "form::TInsertPolicy::NoInsert"},
        "frameShape": {"QFrame::HLine": "form::TFrameShape::HLine"},
        "frameShadow": {"QFrame::Sunken": "form::TFrameShadow::Sunken"},
    }
    ALIGNMENT = {
        "AlignLeading": "form::AlignLeft",
        "AlignLeft": "form::AlignLeft",
        "AlignTrailing": "form::AlignRight",
        "AlignRight": "form::AlignRight",
        "AlignHCenter": "form::AlignHCenter",
        "AlignTop": "form::AlignTop",
        "AlignBottom": "form::AlignBottom",
        "AlignVCenter": "form::AlignVCenter",
        "AlignCenter": "form::AlignCenter",
    }
    COLOR_GROUPS = {"active": "Active", "inactive": "Inactive", "disabled": "Disabled"}
    COLOR_ROLES = {"WindowText"}
    # Attributes of <string> that do not change the text.
    STRING_NOTES = {"notr", "comment", "extracomment"}

    def __init__(self, path):
        self.path = path
        self.arrays = []  # C++ definitions that the controls point into

    def fail(self, node, message):
        raise FormError(f"{self.path}:{node.line}: {message}")

    def expect_children(self, node, allowed, what):
        for c in node.children:
            if c.tag not in allowed:
                self.fail(c, f"<{c.tag}> in {what} is not known to the form generator")

    def expect_attrs(self, node, allowed, what):
        for a in node.attrs:
            if a not in allowed:
                self.fail(node, f'attribute {a}="{node.attrs[a]}" of <{node.tag}> in {what} '
                          "is not known to the form generator")

    def only_child(self, node, what):
        if len(node.children) != 1:
            self.fail(node, f"{what} must hold exactly one value")
        return node.children[0]

    # Values

    def string(self, node, what):
        if node.tag != "string":
            self.fail(node, f"{what}: expected <string>, found <{node.tag}>")
        self.expect_attrs(node, self.STRING_NOTES, what)
        self.expect_children(node, set(), what)
        return node.text

    def integer(self, node, what):
        self.expect_attrs(node, set(), what)
        self.expect_children(node, set(), what)
        if not re.fullmatch(r"-?[0-9]+", node.text.strip()):
            self.fail(node, f"{what}: {node.text!r} is not a whole number")
        return int(node.text.strip())

    def number(self, node, what):
        if node.tag != "number":
            self.fail(node, f"{what}: expected <number>, found <{node.tag}>")
        return self.integer(node, what)

    def boolean(self, node, what):
        if node.tag != "bool" or node.text.strip() not in ("true", "false"):
            self.fail(node, f"{what}: expected <bool>true</bool> or <bool>false</bool>")
        return node.text.strip() == "true"

    def rect(self, node, what):
        if node.tag != "rect":
            self.fail(node, f"{what}: expected <rect>, found <{node.tag}>")
        parts = {}
        for c in node.children:
            if c.tag not in ("x", "y", "width", "height") or c.tag in parts:
                self.fail(c, f"{what}: <{c.tag}> in <rect> is not known to the form generator")
            parts[c.tag] = self.integer(c, what)
        if len(parts) != 4:
            self.fail(node, f"{what}: <rect> needs x, y, width and height")
        return "form::TRect{%d, %d, %d, %d}" % (parts["x"], parts["y"], parts["width"],
                                                  parts["height"])

    def font(self, node, what):
        if node.tag != "font":
            self.fail(node, f"{what}: expected <font>, found <{node.tag}>")
        family = None
        size = None
        for c in node.children:
            if c.tag == "family" and family is None:
                self.expect_children(c, set(), what)
                family = c.text
            elif c.tag == "pointsize" and size is None:
                size = self.integer(c, what)
            else:
                self.fail(c, f"{what}: <{c.tag}> in <font> is not known to the form generator")
        if family is None or size is None:
            self.fail(node, f"{what}: <font> needs <family> and <pointsize>")
        return "form::TFont{%s, %d}" % (cstring(family), size)

    def enum(self, node, name, what):
        if node.tag != "enum":
            self.fail(node, f"{what}: expected <enum>, found <{node.tag}>")
        self.expect_children(node, set(), what)
        value = node.text.strip()
        if value not in self.ENUMS[name]:
            self.fail(node, f"{what}: value {value} is not known to the form generator")
        return self.ENUMS[name][value]

    def alignment(self, node, what):
        if node.tag != "set":
            self.fail(node, f"{what}: expected <set>, found <{node.tag}>")
        flags = []
        for flag in node.text.strip().split("|"):
            flag = flag.strip().removeprefix("Qt::")
            if flag not in self.ALIGNMENT:
                self.fail(node, f"{what}: alignment {flag} is not known to the form generator")
            flags.append(self.ALIGNMENT[flag])
        return " | ".join(flags)

    def iconset(self, node, what):
        if node.tag != "iconset":
            self.fail(node, f"{what}: expected <iconset>, found <{node.tag}>")
        self.expect_attrs(node, {"resource"}, what)
        self.expect_children(node, {"normaloff"}, what)
        normal = node.child("normaloff")
        if normal is None:
            self.fail(node, f"{what}: <iconset> needs <normaloff>")
        return normal.text.strip()

    def palette(self, node, owner, what):
        if node.tag != "palette":
            self.fail(node, f"{what}: expected <palette>, found <{node.tag}>")
        entries = []
        for group in node.children:
            if group.tag not in self.COLOR_GROUPS:
                self.fail(group, f"{what}: colour group <{group.tag}> is not known")
            for role in group.children:
                if role.tag != "colorrole" or role.attrs.get("role") not in self.COLOR_ROLES:
                    self.fail(role, f"{what}: colour role {role.attrs.get('role', role.tag)} "
                              "is not known to the form generator")
                self.expect_attrs(role, {"role"}, what)
                brush = self.only_child(role, what)
                if brush.tag != "brush" or brush.attrs != {"brushstyle": "SolidPattern"}:
                    self.fail(brush, f"{what}: only solid brushes are known")
                color = self.only_child(brush, what)
                if color.tag != "color":
                    self.fail(color, f"{what}: expected <color>, found <{color.tag}>")
                self.expect_attrs(color, {"alpha"}, what)
                parts = {}
                for c in color.children:
                    if c.tag not in ("red", "green", "blue") or c.tag in parts:
                        self.fail(c, f"{what}: <{c.tag}> in <color> is not known")
                    parts[c.tag] = self.integer(c, what)
                if len(parts) != 3:
                    self.fail(color, f"{what}: <color> needs red, green and blue")
                alpha = color.attrs.get("alpha", "255")
                if not re.fullmatch(r"[0-9]{1,3}", alpha):
                    self.fail(color, f"{what}: alpha {alpha!r} is not a number")
                alpha = int(alpha)
                entries.append("{form::TColorGroup::%s, form::TColorRole::%s, {%d, %d, %d, %d}}"
                               % (self.COLOR_GROUPS[group.tag], role.attrs["role"],
                                  parts["red"], parts["green"], parts["blue"], alpha))
        if not entries:
            return None
        return self.array("form::TPaletteColor", f"{owner}Palette", entries)

    def array(self, type_, name, entries):
        body = "".join(f"    {e},\n" for e in entries)
        self.arrays.append(f"inline constexpr {type_} {name}[] = {{\n{body}}};\n")
        return name

    # Widgets

    def widget(self, node, parent, tab_order):
        self.expect_attrs(node, {"class", "name"}, "<widget>")
        cls = node.attrs.get("class")
        name = node.attrs.get("name")
        if not name or not re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", name):
            self.fail(node, f"widget name {name!r} is not a C++ name")
        what = f"widget {name} ({cls})"
        if cls not in self.CLASSES or (parent is None) != (cls == "QWidget"):
            self.fail(node, f"{what}: widget class {cls} is not known to the form generator"
                      + (" here" if cls in self.CLASSES else ""))
        allowed = self.CLASSES[cls]
        fields = [("Class", cstring(cls)), ("Name", cstring(name))]
        if parent is not None:
            fields.append(("Parent", cstring(parent)))
        values = {}
        items = []
        columns = []
        children = []
        for c in node.children:
            if c.tag == "property":
                self.property(c, cls, name, allowed, values, what)
            elif c.tag == "item" and "item" in self.CHILDREN.get(cls, ()):
                items.append(self.item(c, what))
            elif c.tag == "column" and "column" in self.CHILDREN.get(cls, ()):
                columns.append(self.column(c, what))
            elif c.tag == "widget" and parent is None:
                children.append(c)
            else:
                self.fail(c, f"{what}: <{c.tag}> is not known to the form generator here")
        order = ["Geometry", "Text", "Font", "Palette", "TabOrder", "Icon", "FocusPolicy",
                 "MaxValue", "Editable", "MaxVisibleItems", "InsertPolicy", "Items", "Columns",
                 "FrameShape", "FrameShadow", "AutoDefault", "Enabled", "Shortcut", "Title",
                 "Filter"]
        if name in tab_order:
            values["TabOrder"] = str(tab_order[name])
        if items:
            values["Items"] = self.array("const char* const", f"{name}Items", items)
        if columns:
            values["Columns"] = self.array("form::TColumn", f"{name}Columns", columns)
        fields += [(k, values[k]) for k in order if k in values]
        controls = ["form::TRow{" + ", ".join(f".{k} = {v}" for k, v in fields) + "}"]
        for c in children:
            controls += self.widget(c, name, tab_order)
        return controls

    def property(self, node, cls, owner, allowed, values, what):
        self.expect_attrs(node, {"name", "stdset"}, what)
        name = node.attrs.get("name")
        if name not in allowed:
            self.fail(node, f"{what}: property {name} is not known to the form generator")
        where = f"{what}, property {name}"
        if name == "palette":
            array = self.palette(self.only_child(node, where), owner, where)
            if array:
                values["Palette"] = array
            return
        value = self.only_child(node, where)
        if name == "geometry":
            values["Geometry"] = self.rect(value, where)
        elif name in ("windowTitle", "text", "Caption"):
            values["Text"] = cstring(self.string(value, where))
        elif name in ("Title", "Filter"):
            values[name] = cstring(self.string(value, where))
        elif name == "font":
            values["Font"] = self.font(value, where)
        elif name == "windowIcon":
            values["Icon"] = cstring(self.iconset(value, where))
        elif name in self.ENUMS:
            key = name[0].upper() + name[1:]
            values[key] = self.enum(value, name, where)
        elif name == "MaxValue":
            values["MaxValue"] = str(self.number(value, where))
        elif name == "maxVisibleItems":
            values["MaxVisibleItems"] = str(self.number(value, where))
        elif name == "shortcut":
            values["Shortcut"] = cstring(self.string(value, where))
        elif name in ("editable", "autoDefault", "enabled"):
            values[name[0].upper() + name[1:]] = "true" if self.boolean(value, where) else "false"
        else:  # a name in CLASSES without a reader here
            self.fail(node, f"{where}: no reader for this property in the form generator")

    def item(self, node, what):
        self.expect_attrs(node, set(), what)
        text = None
        for p in node.children:
            if p.tag != "property" or p.attrs.get("name") != "text" or text is not None:
                self.fail(p, f"{what}: only one text property is known in an <item>")
            text = self.string(self.only_child(p, what), f"{what}, item")
        if text is None:
            self.fail(node, f"{what}: <item> without text")
        return cstring(text)

    def column(self, node, what):
        self.expect_attrs(node, set(), what)
        text = None
        align = None
        for p in node.children:
            name = p.attrs.get("name") if p.tag == "property" else None
            if name == "text" and text is None:
                text = self.string(self.only_child(p, what), f"{what}, column")
            elif name == "textAlignment" and align is None:
                align = self.alignment(self.only_child(p, what), f"{what}, column")
            else:
                self.fail(p, f"{what}: {name or '<' + p.tag + '>'} in a <column> is not known "
                          "to the form generator")
        if text is None:
            self.fail(node, f"{what}: <column> without text")
        return "{%s, %s}" % (cstring(text), align or "form::AlignLeft | form::AlignVCenter")

    # The file

    def generate(self, root, namespace):
        if root.tag != "ui":
            self.fail(root, "not a Qt Designer form")
        self.expect_attrs(root, {"version"}, "<ui>")
        known = {"class", "widget", "customwidgets", "tabstops", "resources", "connections",
                 "slots"}
        self.expect_children(root, known, "<ui>")
        form = root.child("widget")
        if form is None or sum(1 for c in root.children if c.tag == "widget") != 1:
            self.fail(root, "the form needs exactly one top <widget>")
        form_class = root.child("class")
        if form_class is None or form_class.text.strip() != form.attrs.get("name"):
            self.fail(form_class or root, "<class> must name the top widget")

        names = {form.attrs.get("name")}
        for w in form.children:
            if w.tag == "widget":
                if w.attrs.get("name") in names:
                    self.fail(w, f"widget name {w.attrs.get('name')} is used twice")
                names.add(w.attrs.get("name"))

        self.custom_widgets(root.child("customwidgets"))
        tab_order = self.tab_stops(root.child("tabstops"), names)
        declared = self.slots(root.child("slots"))
        if root.child("resources") is not None:
            self.expect_children(root.child("resources"), {"include"}, "<resources>")
        controls = self.widget(form, None, tab_order)
        connections = self.connections(root.child("connections"), names,
                                       form.attrs["name"], declared)

        out = [f"// Generated from {os.path.basename(self.path)} by tools/formgen/formgen.py. "
               "Change the form file, not this.\n",
               "#pragma once\n\n#include \"FormTable.h\"\n\n",
               f"namespace {namespace} {{\n\n",
               f"inline constexpr const char* FormClass = {cstring(form_class.text.strip())};\n\n"]
        out += [a + "\n" for a in self.arrays]
        out.append(self.array_text("form::TRow", "Rows", controls))
        out.append("\n")
        out.append(self.array_text("form::TConnection", "Connections", connections))
        out.append(f"\n}} // namespace {namespace}\n")
        return "".join(out)

    @staticmethod
    def array_text(type_, name, entries):
        body = "".join(f"    {e},\n" for e in entries)
        return f"inline constexpr {type_} {name}[] = {{\n{body}}};\n"

    def custom_widgets(self, node):
        if node is None:
            return
        self.expect_children(node, {"customwidget"}, "<customwidgets>")
        for c in node.children:
            self.expect_children(c, {"class", "extends", "header"}, "<customwidget>")
            cls = c.child("class")
            if cls is None or cls.text.strip() not in self.CLASSES:
                self.fail(c, f"custom widget {cls.text.strip() if cls is not None else '?'} is "
                          "not known to the form generator")

    def tab_stops(self, node, names):
        order = {}
        if node is None:
            return order
        self.expect_children(node, {"tabstop"}, "<tabstops>")
        for c in node.children:
            name = c.text.strip()
            if name not in names or name in order:
                self.fail(c, f"tab stop {name} names no widget, or names one twice")
            order[name] = len(order)
        return order

    def slots(self, node):
        declared = set()
        if node is None:
            return declared
        self.expect_children(node, {"slot", "signal"}, "<slots>")
        for c in node.children:
            if c.tag == "slot":
                declared.add(c.text.strip())
        return declared

    def connections(self, node, names, form, declared):
        result = []
        if node is None:
            return result
        self.expect_children(node, {"connection"}, "<connections>")
        for c in node.children:
            self.expect_children(c, {"sender", "signal", "receiver", "slot", "hints"},
                                 "<connection>")
            parts = {}
            for tag in ("sender", "signal", "receiver", "slot"):
                part = c.child(tag)
                if part is None:
                    self.fail(c, f"<connection> without <{tag}>")
                parts[tag] = part.text.strip()
            if parts["sender"] not in names:
                self.fail(c, f"connection from {parts['sender']}, which is no widget")
            if parts["receiver"] != form:
                self.fail(c, f"connection to {parts['receiver']}: only handlers of {form} "
                          "are known to the form generator")
            for tag in ("signal", "slot"):
                if not re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*\(\)", parts[tag]):
                    self.fail(c, f"{tag} {parts[tag]}: only events without arguments are known "
                              "to the form generator")
            if parts["slot"] not in declared:
                self.fail(c, f"handler {parts['slot']} is not declared in <slots>")
            result.append("form::TConnection{%s, %s, %s}" % (
                cstring(parts["sender"]), cstring(parts["signal"][:-2]),
                cstring(parts["slot"][:-2])))
        return result


def cstring(text):
    """A C++ literal of the UTF-8 bytes of `text`; octal escapes never run into what follows."""
    out = ['"']
    for byte in text.encode("utf-8"):
        if byte in (0x22, 0x5C):
            out.append("\\" + chr(byte))
        elif 0x20 <= byte < 0x7F:
            out.append(chr(byte))
        else:
            out.append("\\%03o" % byte)
    out.append('"')
    return "".join(out)


def placeholders(text):
    """The set of %1 ... %9 in `text`; None when a percent sign is followed by anything else (a
    printf conversion such as %s or %03d, or %10, which Fill would read as %1 and a 0)."""
    found = set()
    for m in re.finditer(r"%(.?)(.?)", text):
        if not ("1" <= m.group(1) <= "9") or m.group(2).isdigit():
            return None
        found.add(m.group(0)[:2])
    return found


def placeholder_problem(source, translation):
    """Why a translation cannot stand for its source in Fill, or None. Fill puts the values in by
    number (Placeholders.h), so a translation may move them but must keep the same ones."""
    for what, text in (("the source", source), ("the translation", translation)):
        if placeholders(text) is None:
            return (f"{what} has a % that is not one of %1 to %9 (the texts take no printf "
                    "format)")
    if placeholders(source) != placeholders(translation):
        have = " ".join(sorted(placeholders(translation))) or "none"
        want = " ".join(sorted(placeholders(source))) or "none"
        return f"the translation has the placeholders {have}, its source {want}"
    return None


def catalogue_entries(path, contexts=None):
    """(context, source, translation) of every entry of the .ts at `path`, or of those in
    `contexts`; each must be finished, with the placeholders of its source."""
    root = parse(path)
    if root.tag != "TS":
        raise FormError(f"{path}:{root.line}: not a Qt Linguist catalogue")
    entries = []
    found = set()
    for context in root.children:
        if context.tag != "context":
            raise FormError(f"{path}:{context.line}: <{context.tag}> is not known here")
        name = context.child("name")
        if name is None:
            raise FormError(f"{path}:{context.line}: <context> without <name>")
        if contexts is not None and name.text not in contexts:
            continue
        found.add(name.text)
        for message in context.children:
            if message.tag == "name":
                continue
            if message.tag != "message":
                raise FormError(f"{path}:{message.line}: <{message.tag}> is not known here")
            source = message.child("source")
            translation = message.child("translation")
            if source is None or translation is None:
                raise FormError(f"{path}:{message.line}: <message> needs <source> and "
                                "<translation>")
            if translation.attrs.get("type") or not translation.text:
                raise FormError(f"{path}:{translation.line}: {source.text!r} has no finished "
                                "translation")
            problem = placeholder_problem(source.text, translation.text)
            if problem:
                raise FormError(f"{path}:{translation.line}: {source.text!r}: {problem}")
            entries.append((name.text, source.text, translation.text))
    for missing in sorted(set(contexts or ()) - found):
        raise FormError(f"{path}: no context {missing}")
    return entries


def catalogue(path, contexts=None):
    """Translate() over the finished entries of the .ts at `path`, as C++ source."""
    entries = ["    {%s, %s, %s},\n" % (cstring(c), cstring(s), cstring(t))
               for c, s, t in catalogue_entries(path, contexts)]
    return ("// Generated from %s by tools/formgen/formgen.py. Change the catalogue, not this.\n"
            "\n#include \"Language.h\"\n\n#include <cstring>\n\nnamespace {\n\n"
            "struct TEntry {\n    const char* Context;\n    const char* Source;\n"
            "    const char* Translation;\n};\n\nconstexpr TEntry Entries[] = {\n%s};\n\n"
            "} // namespace\n\n"
            "const char* Translate(const char* context, const char* source) {\n"
            "    if (CurrentLanguage() == TLanguage::Japanese)\n        return source;\n"
            "    for (const TEntry& entry : Entries)\n"
            "        if (std::strcmp(entry.Context, context) == 0 && "
            "std::strcmp(entry.Source, source) == 0)\n"
            "            return entry.Translation;\n    return source;\n}\n"
            % (os.path.basename(path), "".join(entries)))


def title(form_path, ts_path):
    """The form's title and its English."""
    form = parse(form_path).child("widget")
    japanese = None
    for p in form.children if form is not None else ():
        if p.tag == "property" and p.attrs.get("name") == "windowTitle":
            japanese = p.children[0].text if p.children else None
    if japanese is None:
        raise FormError(f"{form_path}: the form has no title")
    form_class = form.attrs.get("name")
    for context, source, translation in catalogue_entries(ts_path, {form_class}):
        if source == japanese:
            return f"{japanese}\n{translation}\n"
    raise FormError(f"{ts_path}: no English for the title {japanese!r}")


# The web page's form: the same form file as HTML, one element per control at its place, with
# the tab order as the document's order so that Tab and a screen reader go as on the desktop.

# Faces the page may find for the form's Japanese faces, in order; the last is the generic one.
WEB_FACES = {
    "ＭＳ ゴシック": ["'ＭＳ ゴシック'", "'MS Gothic'", "'IPAGothic'", "'IPAゴシック'",
                   "'Noto Sans Mono CJK JP'", "monospace"],
    "ＭＳ Ｐゴシック": ["'ＭＳ Ｐゴシック'", "'MS PGothic'", "'IPAPGothic'", "'IPAPゴシック'",
                    "'Noto Sans CJK JP'", "sans-serif"],
}


def web_escape(text):
    return (text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace('"', "&quot;"))


def web_form(path):
    """The form of the file at `path` as an HTML fragment; the file is checked as for the table."""
    root = parse(path)
    Generator(path).generate(root, "form::Unit1")  # refuses what the table would refuse
    form = root.child("widget")
    tabs = root.child("tabstops")
    order = [t.text.strip() for t in tabs.children] if tabs is not None else []

    def props(node):
        out = {}
        for p in node.children:
            if p.tag == "property":
                out[p.attrs["name"]] = p.children[0] if p.children else None
        return out

    def rect(value):
        parts = {c.tag: int(c.text.strip()) for c in value.children}
        return parts["x"], parts["y"], parts["width"], parts["height"]

    def font(value):
        family = value.child("family").text
        size = int(value.child("pointsize").text.strip())
        faces = WEB_FACES.get(family, ["'%s'" % family, "sans-serif"])
        # Points at 96 dots an inch, as the desktop's window is laid out.
        return "font:%gpx %s" % (size * 96 / 72, ",".join(faces))

    def colour(value):
        for group in value.children:
            for role in group.children:
                c = role.children[0].children[0]
                rgb = tuple(int(c.child(k).text) for k in ("red", "green", "blue"))
                if rgb != (0, 0, 0):
                    return "--kz3-fg:rgb(%d,%d,%d)" % rgb
        return None

    p = props(form)
    _, _, width, height = rect(p["geometry"]) if "geometry" in p else (0, 0, 0, 0)
    title = p["windowTitle"].text if "windowTitle" in p else ""
    form_font = font(p["font"]) if "font" in p else ""
    rows = []
    widgets = [w for w in form.children if w.tag == "widget"]
    widgets.sort(key=lambda w: (order.index(w.attrs["name"]) if w.attrs["name"] in order
                                else len(order)))
    for w in widgets:
        cls, name = w.attrs["class"], w.attrs["name"]
        p = props(w)
        style = []
        if "geometry" in p:
            x, y, cw, ch = rect(p["geometry"])
            style.append("left:%dpx;top:%dpx" % (x, y))
            if cls != "TLabel":  # a label sizes itself to its text
                style.append("width:%dpx;height:%dpx" % (cw, ch))
        if "font" in p:
            style.append(font(p["font"]))
        if "palette" in p and colour(p["palette"]):
            style.append(colour(p["palette"]))
        st = ' style="%s"' % ";".join(style) if style else ""
        text = None
        for key in ("Caption", "text"):
            if key in p:
                text = p[key].text
        tr = ' data-tr="%s"' % web_escape(text) if text is not None else ""
        if cls == "TOpenDialog":
            rows.append('<div id="%s" hidden data-title="%s" data-filter="%s"></div>' % (
                name, web_escape(p["Title"].text if "Title" in p else ""),
                web_escape(p["Filter"].text if "Filter" in p else "")))
        elif cls == "TLabel":
            rows.append('<label id="%s" class="kz3-label"%s%s>%s</label>' % (
                name, st, tr, web_escape(text or "")))
        elif cls == "QFrame":
            rows.append('<hr id="%s" class="kz3-bevel"%s>' % (name, st))
        elif cls == "QPushButton":
            extra = ""
            if "enabled" in p and p["enabled"].text.strip() == "false":
                extra += " disabled"
            if "shortcut" in p:
                extra += ' aria-keyshortcuts="%s" data-shortcut="%s"' % (
                    web_escape(p["shortcut"].text.replace("Ctrl", "Control")),
                    web_escape(p["shortcut"].text))
            rows.append('<button id="%s" type="button" class="kz3-button"%s%s%s>%s</button>' % (
                name, st, tr, extra, web_escape(text or "")))
        elif cls == "TCSpinEdit":
            top = int(p["MaxValue"].text.strip()) if "MaxValue" in p else 100
            rows.append(
                '<span class="kz3-spin"%s><input id="%s" type="text" role="spinbutton" '
                'inputmode="numeric" autocomplete="off" spellcheck="false" value="0" '
                'data-min="0" data-max="%d" aria-valuemin="0" aria-valuemax="%d" '
                'aria-valuenow="0"><span class="kz3-arrows" aria-hidden="true">'
                '<button type="button" tabindex="-1" data-step="1"></button>'
                '<button type="button" tabindex="-1" data-step="-1"></button></span></span>'
                % (st, name, top, top))
        elif cls == "TComboBox":
            items = [it.children[0].children[0].text for it in w.children if it.tag == "item"]
            visible = int(p["maxVisibleItems"].text.strip()) if "maxVisibleItems" in p else 10
            options = "".join('<li role="option" id="%s-%d">%s</li>' % (name, i, web_escape(t))
                              for i, t in enumerate(items))
            rows.append(
                '<span class="kz3-combo"%s><input id="%s" type="text" role="combobox" '
                'autocomplete="off" spellcheck="false" aria-expanded="false" '
                'aria-autocomplete="none" aria-controls="%s-list"><button type="button" '
                'tabindex="-1" aria-hidden="true"></button><ul id="%s-list" role="listbox" '
                'hidden style="--kz3-rows:%d">%s</ul></span>' % (st, name, name, name, visible,
                                                                 options))
        elif cls == "TListView":
            heads = []
            for c in w.children:
                if c.tag != "column":
                    continue
                cp = {q.attrs["name"]: q.children[0] for q in c.children}
                heads.append('<th scope="col" data-tr="%s">%s</th>' % (
                    web_escape(cp["text"].text), web_escape(cp["text"].text)))
            rows.append(
                '<div class="kz3-list"%s><table id="%s" role="grid" tabindex="0" '
                'aria-multiselectable="false"><thead><tr>%s</tr></thead><tbody></tbody></table>'
                '</div>' % (st, name, "".join(heads)))
    return ('<!-- Generated from %s by tools/formgen/formgen.py. Change the form file. -->\n'
            '<div id="%s" class="kz3-form" role="group" style="width:%dpx;height:%dpx;%s" '
            'data-tr="%s">\n%s\n</div>\n' % (os.path.basename(path), form.attrs["name"], width,
                                            height, form_font, web_escape(title),
                                            "\n".join(rows)))


def main(argv):
    args = argv[1:]
    if len(args) >= 3 and args[0] == "--catalogue":
        contexts = args[3:]
        if len(contexts) % 2 or any(c != "--context" for c in contexts[::2]):
            print("usage: formgen.py --catalogue TEXTS.ts OUTPUT.cpp [--context NAME]...",
                  file=sys.stderr)
            return 2
        try:
            return write(catalogue(args[1], set(contexts[1::2]) or None), args[2])
        except (FormError, OSError) as e:
            print(f"formgen: error: {e}", file=sys.stderr)
            return 1
    if len(args) == 2 and args[0] == "--check":
        try:
            catalogue_entries(args[1])
            return 0
        except (FormError, OSError) as e:
            print(f"formgen: error: {e}", file=sys.stderr)
            return 1
    if len(args) == 3 and args[0] == "--web":
        try:
            return write(web_form(args[1]), args[2])
        except (FormError, OSError) as e:
            print(f"formgen: error: {e}", file=sys.stderr)
            return 1
    if len(args) == 3 and args[0] == "--title":
        try:
            sys.stdout.buffer.write(title(args[1], args[2]).encode("utf-8"))
            return 0
        except (FormError, OSError) as e:
            print(f"formgen: error: {e}", file=sys.stderr)
            return 1
    namespace = "form::Unit1"
    if len(args) == 4 and args[2] == "--namespace":
        namespace = args[3]
        args = args[:2]
    if len(args) != 2:
        print("usage: formgen.py FORM.ui OUTPUT.h [--namespace NAME]", file=sys.stderr)
        return 2
    source, target = args
    try:
        text = Generator(source).generate(parse(source), namespace)
    except FormError as e:
        print(f"formgen: error: {e}", file=sys.stderr)
        return 1
    except OSError as e:
        print(f"formgen: error: {e}", file=sys.stderr)
        return 1
    return write(text, target)


def write(text, target):
    # Left alone when unchanged, so that nothing that includes it is built again.
    try:
        with open(target, encoding="utf-8") as f:
            if f.read() == text:
                return 0
    except OSError:
        pass
    # Ninja makes an output's folder, Make does not.
    os.makedirs(os.path.dirname(os.path.abspath(target)), exist_ok=True)
    tmp = target + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, target)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
