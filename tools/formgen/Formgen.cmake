# The form generator's rules, for the project and for the catalogue check's test, which makes a
# small project of its own: a form file as a table of its controls and connections (FormTable.h),
# the catalogue as a program's Translate(), and the check of the catalogue's placeholders.
set(KZ3_FORMGEN ${CMAKE_CURRENT_LIST_DIR}/formgen.py CACHE INTERNAL "")

# kz3_form_table(<form.ui> <Name> <output.h>): the rule that writes the table of the form file,
# in namespace form::<Name>.
function(kz3_form_table form name table)
    add_custom_command(OUTPUT ${table}
        COMMAND ${Python3_EXECUTABLE} ${KZ3_FORMGEN} ${form} ${table} --namespace form::${name}
        DEPENDS ${KZ3_FORMGEN} ${form}
        COMMENT "Form table from ${name}.ui"
        VERBATIM)
endfunction()

# kz3_catalogue_source(<file.ts> <output.cpp> [CONTEXTS <name>…]): the rule that writes the
# program's Translate() from the catalogue, for a program without Qt: the Windows build, and
# kz3save on both systems. With CONTEXTS, of those contexts' texts alone. A translation whose
# placeholders are not its source's stops it (formgen.py).
function(kz3_catalogue_source ts output)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "CONTEXTS")
    get_filename_component(ts ${ts} ABSOLUTE)
    get_filename_component(base ${ts} NAME_WE)
    set(only)
    foreach(context IN LISTS arg_CONTEXTS)
        list(APPEND only --context ${context})
    endforeach()
    add_custom_command(OUTPUT ${output}
        COMMAND ${Python3_EXECUTABLE} ${KZ3_FORMGEN} --catalogue ${ts} ${output} ${only}
        DEPENDS ${KZ3_FORMGEN} ${ts}
        COMMENT "Catalogue from ${base}.ts"
        VERBATIM)
endfunction()

# kz3_check_catalogue(<file.ts> <stamp>): the rule that checks every entry's placeholders
# against its source's and touches <stamp>; for the Qt build, whose lrelease does not.
function(kz3_check_catalogue ts stamp)
    get_filename_component(ts ${ts} ABSOLUTE)
    get_filename_component(base ${ts} NAME_WE)
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${Python3_EXECUTABLE} ${KZ3_FORMGEN} --check ${ts}
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${KZ3_FORMGEN} ${ts}
        COMMENT "Checking the placeholders of ${base}.ts"
        VERBATIM)
endfunction()
