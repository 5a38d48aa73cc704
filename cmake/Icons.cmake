# The program's icon at every size it is shown at, rendered at build time by librsvg's
# rsvg-convert from the drawings in packaging/icons: kz3editor-small.svg, drawn for 16 and 24
# pixels, and kz3editor.svg for the larger sizes. The hicolor icons, the window's own icon (the
# pixels compiled in) and the Windows .ico are all made from these renders.
#   KZ3_ICON_SIZES   the sizes, in pixels
#   KZ3_ICON_PNGS    the renders, KZ3_ICON_DIR/<size>x<size>/apps/kz3editor.png, in that order
#   kz3_icons        the target that makes them
#   KZ3_ICON_HEADER_DIR, kz3_icon_header   (not on Windows) kz3editor_icons.h, the renders'
#                    pixels for the Qt window, and the target that writes it
find_program(KZ3_RSVG_CONVERT rsvg-convert REQUIRED)
set(KZ3_ICON_SIZES 16 24 32 48 64 128 256)
set(KZ3_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(KZ3_ICON_PNGS)
set(drawings ${PROJECT_SOURCE_DIR}/packaging/icons)
foreach(size IN LISTS KZ3_ICON_SIZES)
    if(size LESS_EQUAL 24)
        set(drawing ${drawings}/kz3editor-small.svg)
    else()
        set(drawing ${drawings}/kz3editor.svg)
    endif()
    set(png ${KZ3_ICON_DIR}/${size}x${size}/apps/kz3editor.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${KZ3_ICON_DIR}/${size}x${size}/apps
        COMMAND ${KZ3_RSVG_CONVERT} --width ${size} --height ${size} --format png
                --output ${png} ${drawing}
        DEPENDS ${drawing}
        COMMENT "Rendering the ${size}-pixel icon"
        VERBATIM)
    list(APPEND KZ3_ICON_PNGS ${png})
endforeach()
add_custom_target(kz3_icons ALL DEPENDS ${KZ3_ICON_PNGS})

if(NOT WIN32)
    set(KZ3_ICON_HEADER_DIR ${CMAKE_BINARY_DIR}/icons/include)
    set(header ${KZ3_ICON_HEADER_DIR}/kz3editor_icons.h)
    add_custom_command(OUTPUT ${header}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${KZ3_ICON_HEADER_DIR}
        COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/icon/MakeIcon.py header ${header}
                ${KZ3_ICON_PNGS}
        DEPENDS ${PROJECT_SOURCE_DIR}/tools/icon/MakeIcon.py ${KZ3_ICON_PNGS}
        COMMENT "The window's icon from the icon's renders"
        VERBATIM)
    add_custom_target(kz3_icon_header DEPENDS ${header})
endif()
