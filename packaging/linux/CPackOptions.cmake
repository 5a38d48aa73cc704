# Read by cpack once per generator (set as CPACK_PROJECT_CONFIG_FILE when the archive is built).
if(CPACK_GENERATOR STREQUAL "TGZ")
    # Only the archive's component, under one top folder named after the archive. Its files are
    # stripped already, before patchelf gave them their search paths.
    set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_KZ3_BINARY_DIR};kz3editor;linux_archive;/")
    set(CPACK_PACKAGE_FILE_NAME "kz3editor-${CPACK_PACKAGE_VERSION}-linux-x86_64")
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
    set(CPACK_STRIP_FILES OFF)
    set(CPACK_SET_DESTDIR OFF)
    set(CPACK_PACKAGING_INSTALL_PREFIX "/")
endif()
