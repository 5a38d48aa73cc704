# Run by CTest: installs the build into PREFIX and checks that exactly the expected files land there.
#   -D BUILD_DIR=… -D PREFIX=… -D ICON_SIZES=32;48;… -D WITH_EXECUTABLE=ON|OFF -D WITH_SAVE_TOOL=ON|OFF
#   -D DESKTOP_FILE_VALIDATE=<program or …-NOTFOUND> -D APPSTREAMCLI=<program or …-NOTFOUND>
#   -D APPSTREAM_ID=<the metainfo's component id>
file(REMOVE_RECURSE ${PREFIX})
execute_process(
    COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
    RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(expected
    share/applications/kz3editor.desktop
    share/mime/packages/kz3editor.xml
    share/metainfo/${APPSTREAM_ID}.metainfo.xml
    share/doc/kz3editor/copyright
    share/doc/kz3editor/changelog.Debian.gz
    share/man/man1/kz3editor.1.gz
    share/man/man1/kz3save.1.gz)
if(WITH_EXECUTABLE)
    list(APPEND expected bin/kz3editor)
endif()
if(WITH_SAVE_TOOL)
    list(APPEND expected bin/kz3save)
endif()
foreach(size IN LISTS ICON_SIZES)
    list(APPEND expected share/icons/hicolor/${size}x${size}/apps/kz3editor.png)
endforeach()
list(SORT expected)
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${PREFIX} ${PREFIX}/*)
list(SORT installed)
if(NOT installed STREQUAL expected)
    string(REPLACE ";" "\n  " expected_text "${expected}")
    string(REPLACE ";" "\n  " installed_text "${installed}")
    message(FATAL_ERROR "installed:\n  ${installed_text}\nexpected:\n  ${expected_text}")
endif()

if(WITH_EXECUTABLE)
    execute_process(COMMAND test -x ${PREFIX}/bin/kz3editor RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "bin/kz3editor is not executable")
    endif()
endif()

# The installed command-line program answers without a display.
if(WITH_SAVE_TOOL)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
            ${PREFIX}/bin/kz3save --version
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    if(NOT result EQUAL 0 OR NOT output MATCHES "^kz3save [0-9]" OR NOT errors STREQUAL "")
        message(FATAL_ERROR "bin/kz3save --version: ${result}\n${output}${errors}")
    endif()
endif()

# A hicolor theme ignores an icon whose pixel size differs from the folder it sits in.
foreach(size IN LISTS ICON_SIZES)
    set(png ${PREFIX}/share/icons/hicolor/${size}x${size}/apps/kz3editor.png)
    file(READ ${png} header LIMIT 24 HEX)
    string(SUBSTRING "${header}" 0 16 signature)
    string(SUBSTRING "${header}" 32 8 width)
    string(SUBSTRING "${header}" 40 8 height)
    math(EXPR width "0x${width}")
    math(EXPR height "0x${height}")
    if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT width EQUAL size OR NOT height EQUAL size)
        message(FATAL_ERROR "${png}: not a ${size}x${size} PNG (${signature}, ${width}x${height})")
    endif()
endforeach()

if(DESKTOP_FILE_VALIDATE)
    execute_process(
        COMMAND ${DESKTOP_FILE_VALIDATE} ${PREFIX}/share/applications/kz3editor.desktop
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0 OR NOT output STREQUAL "")
        message(FATAL_ERROR "desktop-file-validate:\n${output}")
    endif()
endif()

if(APPSTREAMCLI)
    # With and without --no-net: the metainfo names no address, so both must pass alike. The one
    # remark allowed, an info, is that the validator does not know the id's top-level domain
    # (`invalid`, chosen because nobody owns it); anything else fails.
    foreach(net_option "--no-net" "")
        execute_process(
            COMMAND ${APPSTREAMCLI} validate ${net_option} --pedantic
                ${PREFIX}/share/metainfo/${APPSTREAM_ID}.metainfo.xml
            RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
        string(REGEX REPLACE "I: [^\n]*cid-maybe-not-rdns[^\n]*\n" "" remarks "${output}")
        string(REGEX MATCH "(^|\n)[EWI]: " remark "${remarks}")
        if(NOT result EQUAL 0 OR remark)
            message(FATAL_ERROR "appstreamcli validate ${net_option} --pedantic:\n${output}")
        endif()
    endforeach()
endif()

# The copyright file carries the licence as LICENSE has it.
file(READ ${PREFIX}/share/doc/kz3editor/copyright copyright)
foreach(line "License: Expat" " Permission is hereby granted, free of charge, to any person obtaining a copy"
        " ." " SOFTWARE.")
    string(FIND "${copyright}" "\n${line}\n" at)
    if(at LESS 0)
        message(FATAL_ERROR "copyright: no line '${line}'\n${copyright}")
    endif()
endforeach()
