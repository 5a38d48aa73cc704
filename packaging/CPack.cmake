# The Debian package. `cpack` in the build folder writes kz3editor_<version>-1_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kz3editor)
set(CPACK_PACKAGE_VERSION ${CMAKE_PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "kz3editor developers")
set(CPACK_PACKAGE_CONTACT "kz3editor developers <kz3editor@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "save editor for the game Kazamidori 3")
# Debian wants the long description in lines of under 80 columns; CPack indents each one.
set(CPACK_PACKAGE_DESCRIPTION [[
Edits the save files (AV?.DAT) of the management game Kazamidori 3
(カザミドリ３) in place: cash, share holdings and loans. The game runs under
Wine; the editor runs natively on Qt 6 and finds the game through the Wine
prefix. kz3save does the same from a shell: it shows a save as text or JSON
and makes the window's changes to one or many saves.]])
set(CPACK_PACKAGE_INSTALL_DIRECTORY ${CPACK_PACKAGE_NAME})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
# Not "games": Debian keeps that section for the games themselves, installed in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Linked libraries come from dpkg-shlibdeps. The X11 platform plugin is loaded at run time, so
# shlibdeps cannot see it; on Debian 12 libqxcb.so ships in libqt6gui6, which the linked QtGui
# already pulls in (qt6-qpa-plugins holds only the VNC and touch plugins).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window names two Gothic faces; IPA Gothic stands in for both. Qt's own Japanese texts (the
# boxes' buttons, the open dialog) come from qt6-translations-l10n; without it they stay English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS wine)

if(KZ3_LINUX_ARCHIVE)
    # `cpack -G TGZ` writes the archive; its own settings are made per generator.
    set(CPACK_KZ3_BINARY_DIR ${CMAKE_BINARY_DIR})
    set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_SOURCE_DIR}/linux/CPackOptions.cmake)
endif()

include(CPack)
