# The catalogue on Qt: kz3_add_catalogue(<target> <file.ts> SOURCES <sources>…) compiles the
# English .ts kept in the repository into <target> as the resource :/i18n/<file>.qm. At each
# build lupdate reads the sources again into a copy: a text added or changed in the code that the
# .ts does not hold, an entry left unfinished, or one the code no longer has stops the build, and
# so does a translation whose placeholders (%1 … %9) are not its source's (kz3_check_catalogue).
# `cmake --build --target kz3_update_catalogue` brings the .ts up to date with the sources.
set(KZ3_QT_CATALOGUE_DIR ${CMAKE_CURRENT_LIST_DIR} CACHE INTERNAL "")
# Debian's qt6-l10n-tools has the programs without their CMake package: found beside Qt's own tools.
find_program(KZ3_LUPDATE lupdate HINTS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_LIBEXECS}
    ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS} /usr/lib/qt6/bin NO_DEFAULT_PATH REQUIRED)
find_program(KZ3_LRELEASE lrelease HINTS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_LIBEXECS}
    ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS} /usr/lib/qt6/bin NO_DEFAULT_PATH REQUIRED)

function(kz3_add_catalogue target ts)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "SOURCES")
    get_filename_component(ts ${ts} ABSOLUTE)
    get_filename_component(base ${ts} NAME_WE)
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/catalogue)
    set(sources)
    foreach(source IN LISTS arg_SOURCES)
        get_filename_component(source ${source} ABSOLUTE)
        list(APPEND sources ${source})
    endforeach()
    # KZ3_TEXT marks the texts of code that includes no Qt (Language.h).
    set(lupdate_options -silent -locations none -no-obsolete -source-language ja
        -target-language en -tr-function-alias QT_TRANSLATE_NOOP+=KZ3_TEXT)

    add_custom_command(OUTPUT ${dir}/${base}.ts
        COMMAND ${CMAKE_COMMAND} -E copy ${ts} ${dir}/${base}.ts
        COMMAND ${KZ3_LUPDATE} ${lupdate_options} ${sources} -ts ${dir}/${base}.ts
        COMMAND ${CMAKE_COMMAND} -DKEPT=${ts} -DREAD=${dir}/${base}.ts
            -P ${KZ3_QT_CATALOGUE_DIR}/QtCheckCatalogue.cmake
        DEPENDS ${ts} ${sources} ${KZ3_QT_CATALOGUE_DIR}/QtCheckCatalogue.cmake
        COMMENT "Checking ${base}.ts against the sources"
        VERBATIM)
    kz3_check_catalogue(${ts} ${dir}/${base}.placeholders)
    add_custom_command(OUTPUT ${dir}/${base}.qm
        COMMAND ${KZ3_LRELEASE} -silent ${dir}/${base}.ts -qm ${dir}/${base}.qm
        DEPENDS ${dir}/${base}.ts ${dir}/${base}.placeholders
        VERBATIM)
    qt_add_resources(${target} kz3_catalogue PREFIX /i18n BASE ${dir} FILES ${dir}/${base}.qm)

    add_custom_target(kz3_update_catalogue
        COMMAND ${KZ3_LUPDATE} ${lupdate_options} ${sources} -ts ${ts}
        VERBATIM)
endfunction()
