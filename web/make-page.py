#!/usr/bin/env python3
"""Makes the web page: index.html holding the form (from Unit1.ui, by formgen), the texts of the
catalogues, the style and the script; and kz3web.js, the module as base64 in a script the page
loads after its first paint. A browser refuses to fetch a .wasm beside a page opened from
file://, but runs a script beside it, so the folder works from file:// as from any static host.

    make-page.py --form Unit1.ui --catalogue A.ts [--catalogue B.ts]... --texts Texts.h
                 --web-texts WebTexts.h --wasm kz3web.wasm --page web/page --out SITE
"""

import argparse
import base64
import json
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools",
                                "formgen"))
import formgen  # noqa: E402

# The contexts whose texts the page shows.
CONTEXTS = {"TForm1", "Texts", "Web"}


def named_texts(path, context, expected):
    """A texts header's entries of `context`: name to Japanese source, as KZ3_TEXT gives them."""
    with open(path, encoding="utf-8") as f:
        source = f.read()
    texts = {}
    pattern = re.compile(r'inline constexpr TText (\w+)\s*=\s*KZ3_TEXT\(\s*"%s",\s*((?:"(?:[^"\\]|\\.)*"\s*)+)\)'
                         % re.escape(context))
    for name, literals in pattern.findall(source):
        parts = re.findall(r'"((?:[^"\\]|\\.)*)"', literals)
        texts[name] = "".join(bytes(p, "utf-8").decode("unicode_escape").encode("latin-1")
                              .decode("utf-8") for p in parts)
    if expected not in texts:
        raise SystemExit(f"{path}: no {context} texts found")
    return texts


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--form", required=True)
    ap.add_argument("--catalogue", action="append", required=True)
    ap.add_argument("--texts", required=True)
    ap.add_argument("--web-texts", required=True)
    ap.add_argument("--wasm", required=True)
    ap.add_argument("--page", required=True)
    ap.add_argument("--out", required=True)
    a = ap.parse_args()

    try:
        form = formgen.web_form(a.form)
        english = {}
        for ts in a.catalogue:
            for context, src, translation in formgen.catalogue_entries(ts):
                if context in CONTEXTS:
                    english.setdefault(context, {})[src] = translation
    except formgen.FormError as e:
        raise SystemExit(f"make-page: error: {e}")
    catalogue = {"texts": named_texts(a.texts, "Texts", "NoSave"),
                 "web": named_texts(a.web_texts, "Web", "Ok"), "en": english}
    with open(a.wasm, "rb") as f:
        wasm = base64.b64encode(f.read()).decode("ascii")

    def read(name):
        with open(os.path.join(a.page, name), encoding="utf-8") as f:
            return f.read()

    # "</" cannot end the script that holds the texts early.
    texts = json.dumps(catalogue, ensure_ascii=False, separators=(",", ":")).replace("</", "<\\/")
    page = read("index.html")
    for key, value in (("FORM", form), ("CSS", read("editor.css")), ("JS", read("editor.js")),
                       ("CATALOGUE", texts)):
        marker = "{{%s}}" % key
        if page.count(marker) != 1:
            raise SystemExit(f"make-page: index.html must hold {marker} once")
        page = page.replace(marker, value)
    os.makedirs(a.out, exist_ok=True)
    formgen.write(page, os.path.join(a.out, "index.html"))
    formgen.write("self.kz3WebAssembly = '%s';\n" % wasm, os.path.join(a.out, "kz3web.js"))


if __name__ == "__main__":
    main()
