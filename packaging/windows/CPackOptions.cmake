# Read by cpack once per generator.
if(CPACK_GENERATOR STREQUAL "ZIP")
    # Unpacked, the zip makes one folder named after the package, not loose files.
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
elseif(CPACK_GENERATOR STREQUAL "NSIS")
    set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}-setup")
endif()
