#!/usr/bin/env python3
"""CheckWindowsZip.py ZIP VERSION LICENSE OBJDUMP: checks the portable zip as a player gets it."""
import re
import struct
import subprocess
import sys
import tempfile
import zipfile

zip_path, version, licence_path, objdump = sys.argv[1:5]
top = f"kz3editor-{version}-windows-x64/"
errors = []


def check(ok, message):
    if not ok:
        errors.append(message)


with zipfile.ZipFile(zip_path) as archive:
    names = set(archive.namelist()) - {top}
    # Exactly these: anything else is another folder's install rule leaking into the download,
    # and a missing one is a zip without its program or its notes.
    expected = {top + name for name in ("kz3editor.exe", "kz3save.exe", "README.txt",
                                        "LICENSE.txt")}
    check(names == expected, f"zip holds {sorted(names)}, expected {sorted(expected)}")
    read = {name[len(top):]: archive.read(name) for name in names & expected}

readme = read.get("README.txt", b"")
# Notepad before Windows 10 1903 takes a text without a BOM for the ANSI code page (mojibake for
# the Japanese half), and shows a file without CRLF as one long line.
check(readme.startswith(b"\xef\xbb\xbf"), "README.txt does not start with a UTF-8 BOM")
check(b"\n" in readme and re.search(rb"(?<!\r)\n|\r(?!\n)", readme) is None,
      "README.txt has a line end that is not CRLF")
try:
    text = readme.decode("utf-8-sig")
except UnicodeDecodeError as error:
    text = ""
    check(False, f"README.txt is not UTF-8: {error}")
# Both languages, the warning that saves change in place, and where the licence is.
for phrase in ("カザミドリ３", "直接書き込まれます", "コピー", "Kazamidori 3", "in place",
               "copy of your saves", "MIT", "LICENSE.txt", "kz3save", version):
    check(phrase in text, f"README.txt does not mention {phrase!r}")

# The English half names the buttons by the English window's captions and the Start-menu entry by
# the English installer's name; the Japanese captions are the Japanese half's.
english = text.partition("━━ English ━━")[2]
check(english != "", "README.txt has no English half")
for caption in ("Open", "Set cash", "Set shares", "Clear loan", "Undo", "Kazamidori 3 Editor",
                "Open with"):
    check(caption in english, f"README.txt's English half does not name {caption!r}")
for japanese in ("選択", "資金調達", "株式購入", "借金免除", "元に戻す"):
    check(japanese not in english, f"README.txt's English half names {japanese!r}")
    check(japanese in text.partition("━━ English ━━")[0],
          f"README.txt's Japanese half does not name {japanese!r}")
check("プログラムから開く" in text, "README.txt's Japanese half does not tell of Open with")

with open(licence_path, "rb") as source:
    licence = source.read()
check(read.get("LICENSE.txt") == licence.replace(b"\n", b"\r\n"),
      "LICENSE.txt is not LICENSE with CRLF line ends")



def check_program(name, subsystem_wanted, kind, loaded_when_needed=()):
    """A PE32+ image for x86-64 of the given subsystem that imports only what Windows has, and
    none of the DLLs it loads itself when they are first needed."""
    exe = read.get(name, b"")
    try:
        (pe,) = struct.unpack_from("<I", exe, 0x3C)
        (machine,) = struct.unpack_from("<H", exe, pe + 4)
        (magic,) = struct.unpack_from("<H", exe, pe + 24)
        (subsystem,) = struct.unpack_from("<H", exe, pe + 24 + 68)
        check(exe[:2] == b"MZ" and exe[pe:pe + 4] == b"PE\0\0", f"{name} is not a PE image")
        check(machine == 0x8664, f"{name} is for machine {machine:#x}, not x86-64")
        check(magic == 0x20B, f"{name} has optional header magic {magic:#x}, not PE32+")
        check(subsystem == subsystem_wanted,
              f"{name} has subsystem {subsystem}, not {kind} ({subsystem_wanted})")
    except struct.error:
        check(False, f"{name} is too short to be a PE image")

    # The zip has no DLL beside the programs, so each may import only what every Windows has: a
    # MinGW runtime (libstdc++-6.dll, libgcc_s_seh-1.dll, libwinpthread-1.dll) would fail to start.
    with tempfile.NamedTemporaryFile(suffix=".exe") as copy:
        copy.write(exe)
        copy.flush()
        dump = subprocess.run([objdump, "-p", copy.name], capture_output=True, text=True)
    dlls = re.findall(r"DLL Name: (\S+)", dump.stdout)
    check(dump.returncode == 0 and dlls, f"objdump found no imports in {name}: {dump.stderr.strip()}")
    check(not [dll for dll in dlls if dll.lower().startswith("lib")],
          f"{name} needs a DLL that is not shipped: {dlls}")
    imported = {dll.lower() for dll in dlls}
    check(not imported & set(loaded_when_needed),
          f"{name} imports what it should load only when needed: {sorted(imported & set(loaded_when_needed))}")


# The editor is a GUI program: a console one would open a console window behind it. kz3save is a
# console program: a GUI one would print nowhere and return before its work is done.
# The open dialog's DLL is loaded by the first click on 選択, the one that reads a drop by the first
# drop, not with the program.
check_program("kz3editor.exe", 2, "Windows GUI", loaded_when_needed=("comdlg32.dll", "shell32.dll"))
check_program("kz3save.exe", 3, "Windows console")

for error in errors:
    print(error)
sys.exit(1 if errors else 0)
