#!/usr/bin/env python3
"""CheckWindowsInstaller.py WINE SETUP ZIP VERSION WORKDIR: runs the installer silently in the
test prefix (WINEPREFIX), checks what it leaves, then runs its uninstaller and checks that all of
it is gone again."""
import glob
import os
import shutil
import subprocess
import sys
import time
import zipfile

wine, setup, zip_path, version, workdir = sys.argv[1:6]
prefix = os.environ["WINEPREFIX"]
name = "カザミドリ３ Editor"
key = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\kz3editor"
users = os.path.join(prefix, "drive_c", "users", "*")
install_glob = os.path.join(users, "AppData", "Local", "Programs", "kz3editor")
shortcut_glob = os.path.join(users, "AppData", "Roaming", "Microsoft", "Windows", "Start Menu",
                             "Programs", name + ".lnk")
os.makedirs(workdir, exist_ok=True)
log = open(os.path.join(workdir, "wine.log"), "ab")
env = dict(os.environ)
# A shortcut made under Wine would otherwise also become a menu entry of this machine's desktop.
env["WINEDLLOVERRIDES"] = env.get("WINEDLLOVERRIDES", "") + ";winemenubuilder.exe=d"
errors = []


def check(ok, message):
    if not ok:
        errors.append(message)
    return ok


def run(*args):
    # Output to a file: the uninstaller's copy outlives its starter and would hold a pipe open.
    return subprocess.run([wine, *args], env=env, stdin=subprocess.DEVNULL, stdout=log,
                          stderr=log, timeout=120).returncode


def finish():
    for error in errors:
        print(error)
    sys.exit(1 if errors else 0)


# Wine grants every program what it asks for, so only the manifest shows that Windows will not
# ask for an administrator: "asInvoker", not "requireAdministrator" or "highestAvailable".
with open(setup, "rb") as installer:
    check(b'requestedExecutionLevel level="asInvoker"' in installer.read(),
          "the installer's manifest does not run it as the invoking user")

# Left over by an interrupted run.
for path in glob.glob(install_glob):
    shutil.rmtree(path)
for path in glob.glob(shortcut_glob):
    os.remove(path)
run("reg", "delete", key, "/f")

# A folder chosen by hand that holds someone else's files (the game's own folder, say) is refused
# and left as it was: the editor would overwrite them and its uninstaller then delete them.
taken = os.path.join(prefix, "drive_c", "KZ3-installer-test")
shutil.rmtree(taken, ignore_errors=True)
os.makedirs(taken)
theirs = {"README.txt": b"the game's readme", "uninstall.exe": b"the game's uninstaller"}
for file_name, data in theirs.items():
    with open(os.path.join(taken, file_name), "wb") as out:
        out.write(data)
check(run(setup, "/S", r"/D=C:\KZ3-installer-test") != 0,
      "the installer took a folder holding other files")
after = {}
for file_name in os.listdir(taken):
    with open(os.path.join(taken, file_name), "rb") as back:
        after[file_name] = back.read()
check(after == theirs, f"the refused folder changed: {sorted(after)}")
check(run("reg", "query", key) != 0, "the refused install wrote the uninstall key")
shutil.rmtree(taken)

check(run(setup, "/S") == 0, "the silent install failed")
# Per user, with no administrator rights: into the user's own programs folder, nowhere else.
folders = glob.glob(install_glob)
if not check(len(folders) == 1, f"not one install folder in the user's programs: {folders}"):
    finish()
folder = folders[0]
installed = sorted(os.listdir(folder))
check(installed == ["LICENSE.txt", "README.txt", "kz3editor-uninstall.exe", "kz3editor.exe",
                    "kz3save.exe"],
      f"installed files: {installed}")
with zipfile.ZipFile(zip_path) as archive:
    for program in ("kz3editor.exe", "kz3save.exe"):
        zipped = archive.read(f"kz3editor-{version}-windows-x64/{program}")
        with open(os.path.join(folder, program), "rb") as exe:
            check(exe.read() == zipped, f"the installed {program} differs from the zip's")

# The installed console program runs and prints to a pipe.
answer = subprocess.run([wine, os.path.join(folder, "kz3save.exe"), "--version"], env=env,
                        stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
check(answer.returncode == 0 and answer.stdout.startswith(f"kz3save {version}\n".encode()),
      f"the installed kz3save.exe --version gave {answer.returncode}: {answer.stdout[:80]!r}")

# The Start-menu entry under its Japanese name (which only a Unicode installer gets right),
# pointing at the program.
shortcuts = glob.glob(shortcut_glob)
if check(len(shortcuts) == 1, "no Start-menu entry named " + name):
    with open(shortcuts[0], "rb") as link:
        target = link.read()
    check("kz3editor.exe".encode("utf-16-le") in target or b"kz3editor.exe" in target,
          "the Start-menu entry does not name kz3editor.exe")

# Apps & features lists the editor from this key; its uninstall string must start the
# uninstaller that was installed.
export = os.path.join(workdir, "uninstall-key.reg")
if os.path.exists(export):
    os.remove(export)
check(run("reg", "export", key, "Z:" + export.replace("/", "\\"), "/y") == 0,
      "the uninstall key is missing from HKCU")
values = {}
if os.path.exists(export):
    with open(export, encoding="utf-16") as reg:
        for line in reg:
            entry, _, value = line.strip().partition("=")
            if entry.startswith('"') and value.startswith('"'):
                values[entry.strip('"')] = value[1:-1].replace('\\"', '"').replace("\\\\", "\\")
location = values.get("InstallLocation", "")
check(location.lower().endswith(r"\appdata\local\programs\kz3editor"),
      f"InstallLocation is {location!r}")
for entry, expected in (("DisplayName", name), ("DisplayVersion", version),
                        ("UninstallString", f'"{location}\\kz3editor-uninstall.exe"'),
                        ("QuietUninstallString", f'"{location}\\kz3editor-uninstall.exe" /S')):
    check(values.get(entry) == expected, f"{entry} is {values.get(entry)!r}, not {expected!r}")

check(run(os.path.join(folder, "kz3editor-uninstall.exe"), "/S") == 0,
      "the silent uninstall failed")
# The uninstaller runs from a copy of itself, which goes on after the first one has returned.
deadline = time.monotonic() + 60
while time.monotonic() < deadline and (glob.glob(install_glob) or glob.glob(shortcut_glob)):
    time.sleep(0.2)
check(not glob.glob(install_glob), "the uninstaller left the install folder: "
      + str(os.listdir(folder) if os.path.isdir(folder) else ""))
check(not glob.glob(shortcut_glob), "the uninstaller left the Start-menu entry")
while run("reg", "query", key) == 0 and time.monotonic() < deadline:
    time.sleep(0.2)
check(run("reg", "query", key) != 0, "the uninstaller left the uninstall key")
finish()
