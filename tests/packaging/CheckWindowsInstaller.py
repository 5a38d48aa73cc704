"""CheckWindowsInstaller.py WINE SETUP ZIP VERSION WORKDIR: runs the installer silently in the
test prefix (WINEPREFIX), checks what it leaves, then runs its uninstaller and checks that all of
it is gone again; in English (the prefix's C locale) and, where a Japanese locale can be had, in
Japanese."""
import glob
import os
import shutil
import subprocess
import sys
import time
import zipfile

wine, setup, zip_path, version, workdir = sys.argv[1:6]
prefix = os.environ["WINEPREFIX"]
# The product's names: the window's title and its English.
names = {"en": "Kazamidori 3 Editor", "ja": "カザミドリ３ Editor"}
key = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\kz3editor"
classes = r"HKCU\Software\Classes"
application_key = classes + r"\Applications\kz3editor.exe"
progid_key = classes + r"\kz3editor.save"
dat_key = classes + r"\.DAT"
open_with_key = dat_key + r"\OpenWithProgids"
users = os.path.join(prefix, "drive_c", "users", "*")
install_glob = os.path.join(users, "AppData", "Local", "Programs", "kz3editor")
menu_glob = os.path.join(users, "AppData", "Roaming", "Microsoft", "Windows", "Start Menu",
                         "Programs", "*.lnk")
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


def run(*args, environment=None):
    # Output to a file: the uninstaller's copy outlives its starter and would hold a pipe open.
    return subprocess.run([wine, *args], env=environment or env, stdin=subprocess.DEVNULL,
                          stdout=log, stderr=log, timeout=120).returncode


def finish():
    for error in errors:
        print(error)
    sys.exit(1 if errors else 0)


def values_of(reg_key):
    """The values of a key as reg export writes them (name → text; "@" is the default value), or
    None when there is no such key."""
    export = os.path.join(workdir, "key.reg")
    if os.path.exists(export):
        os.remove(export)
    if run("reg", "export", reg_key, "Z:" + export.replace("/", "\\"), "/y") != 0:
        return None
    values = {}
    with open(export, encoding="utf-16") as reg:
        lines = reg.read().replace("\\\n  ", "").splitlines()
    section = None
    for line in lines:
        line = line.strip()
        if line.startswith("["):
            section = line[1:-1]
            continue
        if section is None or section.lower() != reg_key.replace("HKCU", "HKEY_CURRENT_USER").lower():
            continue
        entry, _, value = line.partition("=")
        if not entry:
            continue
        entry = "@" if entry == "@" else entry.strip('"')
        if value.startswith('"'):
            value = value[1:-1].replace('\\"', '"').replace("\\\\", "\\")
        values[entry] = value
    return values


def menu_entries():
    return sorted(os.path.basename(path) for path in glob.glob(menu_glob))


# Wine grants every program what it asks for, so only the manifest shows that Windows will not
# ask for an administrator: "asInvoker", not "requireAdministrator" or "highestAvailable".
with open(setup, "rb") as installer:
    check(b'requestedExecutionLevel level="asInvoker"' in installer.read(),
          "the installer's manifest does not run it as the invoking user")

# Left over by an interrupted run.
for path in glob.glob(install_glob):
    shutil.rmtree(path)
for name in names.values():
    for path in glob.glob(os.path.join(os.path.dirname(menu_glob), name + ".lnk")):
        os.remove(path)
for leftover in (key, application_key, progid_key, dat_key):
    run("reg", "delete", leftover, "/f")
menu_before = menu_entries()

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

# Another program's claim on .DAT: its default and its own "Open with" entry.
run("reg", "add", dat_key, "/ve", "/d", "OtherGame.Save", "/f")
run("reg", "add", open_with_key, "/v", "OtherGame.Save", "/t", "REG_NONE", "/f")


def install_and_remove(language, environment):
    name = names[language]
    check(run(setup, "/S", environment=environment) == 0, f"{language}: the silent install failed")
    # Per user, with no administrator rights: into the user's own programs folder, nowhere else.
    folders = glob.glob(install_glob)
    if not check(len(folders) == 1, f"{language}: not one install folder: {folders}"):
        return
    folder = folders[0]
    installed = sorted(os.listdir(folder))
    check(installed == ["LICENSE.txt", "README.txt", "kz3editor-uninstall.exe", "kz3editor.exe",
                        "kz3save.exe"],
          f"{language}: installed files: {installed}")
    with zipfile.ZipFile(zip_path) as archive:
        for program in ("kz3editor.exe", "kz3save.exe"):
            zipped = archive.read(f"kz3editor-{version}-windows-x64/{program}")
            with open(os.path.join(folder, program), "rb") as exe:
                check(exe.read() == zipped, f"{language}: the installed {program} differs")

    # The installed console program runs and prints to a pipe.
    answer = subprocess.run([wine, os.path.join(folder, "kz3save.exe"), "--version"],
                            env=environment, stdin=subprocess.DEVNULL, capture_output=True,
                            timeout=120)
    check(answer.returncode == 0 and answer.stdout.startswith(f"kz3save {version}\n".encode()),
          f"{language}: kz3save.exe --version gave {answer.returncode}: {answer.stdout[:80]!r}")

    # One Start-menu entry, under the name in the installer's language, pointing at the program.
    added = sorted(set(menu_entries()) - set(menu_before))
    if check(added == [name + ".lnk"], f"{language}: Start-menu entries added: {added}"):
        with open(os.path.join(os.path.dirname(glob.glob(menu_glob)[0]), name + ".lnk"),
                  "rb") as link:
            target = link.read()
        check("kz3editor.exe".encode("utf-16-le") in target or b"kz3editor.exe" in target,
              f"{language}: the Start-menu entry does not name kz3editor.exe")

    # Apps & features lists the editor from this key, under the same name; its uninstall string
    # must start the uninstaller that was installed.
    values = values_of(key) or {}
    check(values, f"{language}: the uninstall key is missing from HKCU")
    location = values.get("InstallLocation", "")
    check(location.lower().endswith(r"\appdata\local\programs\kz3editor"),
          f"{language}: InstallLocation is {location!r}")
    for entry, expected in (("DisplayName", name), ("DisplayVersion", version),
                            ("UninstallString", f'"{location}\\kz3editor-uninstall.exe"'),
                            ("QuietUninstallString",
                             f'"{location}\\kz3editor-uninstall.exe" /S')):
        check(values.get(entry) == expected,
              f"{language}: {entry} is {values.get(entry)!r}, not {expected!r}")

    # "Open with" for saves: the editor under Applications and a ProgID that .DAT lists, both
    # opening the file as the one word after "--"; .DAT's default and the other program's entry
    # as they were.
    command = f'"{location}\\kz3editor.exe" -- "%1"'
    for reg_key in (application_key + r"\shell\open\command", progid_key + r"\shell\open\command"):
        check((values_of(reg_key) or {}).get("@") == command,
              f"{language}: {reg_key} is {values_of(reg_key)}, not {command!r}")
    check((values_of(application_key) or {}).get("FriendlyAppName") == name,
          f"{language}: FriendlyAppName is {values_of(application_key)}")
    check(".DAT" in (values_of(application_key + r"\SupportedTypes") or {}),
          f"{language}: the editor does not say it takes .DAT files")
    listed = values_of(open_with_key) or {}
    check("kz3editor.save" in listed and "OtherGame.Save" in listed,
          f"{language}: .DAT's OpenWithProgids are {sorted(listed)}")
    check((values_of(dat_key) or {}).get("@") == "OtherGame.Save",
          f"{language}: .DAT's default became {values_of(dat_key)}")

    check(run(os.path.join(folder, "kz3editor-uninstall.exe"), "/S", environment=environment) == 0,
          f"{language}: the silent uninstall failed")
    # The uninstaller runs from a copy of itself, which goes on after the first one has returned.
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline and (glob.glob(install_glob) or
                                           run("reg", "query", key) == 0):
        time.sleep(0.2)
    check(not glob.glob(install_glob), f"{language}: the uninstaller left the install folder: "
          + str(os.listdir(folder) if os.path.isdir(folder) else ""))
    check(menu_entries() == menu_before,
          f"{language}: the Start menu holds {menu_entries()}, not {menu_before}")
    check(run("reg", "query", key) != 0, f"{language}: the uninstaller left the uninstall key")
    for reg_key in (application_key, progid_key):
        check(run("reg", "query", reg_key) != 0, f"{language}: the uninstaller left {reg_key}")
    listed = values_of(open_with_key) or {}
    check(sorted(listed) == ["OtherGame.Save"],
          f"{language}: after the uninstall .DAT's OpenWithProgids are {sorted(listed)}")
    check((values_of(dat_key) or {}).get("@") == "OtherGame.Save",
          f"{language}: after the uninstall .DAT's default is {values_of(dat_key)}")


# Under the prefix's C locale Wine's display language is English.
install_and_remove("en", env)

# Japanese where the system has, or can make, a Japanese locale (Wine takes its display language
# from it); made into the work folder, so the system stays as it is.
locales = os.path.join(workdir, "locales")
japanese = dict(env, LC_ALL="ja_JP.UTF-8")
if subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.lower().find(
        "ja_jp.utf8") < 0:
    os.makedirs(locales, exist_ok=True)
    made = os.path.isdir(os.path.join(locales, "ja_JP.UTF-8")) or subprocess.run(
        ["localedef", "-i", "ja_JP", "-f", "UTF-8", os.path.join(locales, "ja_JP.UTF-8")],
        stdout=log, stderr=log).returncode in (0, 1)
    if made and os.path.isdir(os.path.join(locales, "ja_JP.UTF-8")):
        japanese["LOCPATH"] = locales
    else:
        japanese = None
        print("no Japanese locale (localedef failed): the Japanese install is not checked")
if japanese is not None:
    install_and_remove("ja", japanese)

# The other program's entries are its own to remove.
run("reg", "delete", dat_key, "/f")
finish()
