# Run at build time (cmake -P): fills STAGE with the programs, the Qt plugins they need and every
# library these load that the system is not trusted to have (system-libraries.txt), each found by
# a relative path: the programs look in lib/, the libraries beside themselves, a plugin in ../../lib.
#   -D STAGE=<folder> -D "PROGRAMS=<built program>;…" -D PLUGIN_DIR=<Qt's plugin folder>
#   -D "PLUGINS=platforms/libqxcb.so;…" -D SYSTEM_LIBRARIES=<system-libraries.txt>
#   -D STRIP=<strip> -D OBJDUMP=<objdump> -D PATCHELF=<patchelf>
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE}/lib)

file(STRINGS ${SYSTEM_LIBRARIES} system_libraries REGEX "^[^#]")

# DT_RPATH rather than DT_RUNPATH: an RPATH is searched before LD_LIBRARY_PATH, so the archive's
# own libraries win even where a launcher sets that variable (Steam sets it to its runtime's).
function(set_search_path file path)
    execute_process(COMMAND ${PATCHELF} --force-rpath --set-rpath ${path} ${file}
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "patchelf failed on ${file}: ${result}")
    endif()
endfunction()

# The strip comes before patchelf: strip can spoil a file patchelf has changed.
function(copy_stripped source destination)
    execute_process(COMMAND ${STRIP} --strip-all -o ${destination} ${source}
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "strip failed on ${source}: ${result}")
    endif()
endfunction()

set(programs)
foreach(program IN LISTS PROGRAMS)
    get_filename_component(name ${program} NAME)
    copy_stripped(${program} ${STAGE}/${name})
    set_search_path(${STAGE}/${name} [[$ORIGIN/lib]])
    list(APPEND programs ${STAGE}/${name})
endforeach()

set(plugins)
foreach(plugin IN LISTS PLUGINS)
    get_filename_component(folder ${plugin} DIRECTORY)
    file(MAKE_DIRECTORY ${STAGE}/plugins/${folder})
    copy_stripped(${PLUGIN_DIR}/${plugin} ${STAGE}/plugins/${plugin})
    set_search_path(${STAGE}/plugins/${plugin} [[$ORIGIN/../../lib]])
    list(APPEND plugins ${PLUGIN_DIR}/${plugin})
endforeach()

# The system's libraries are neither copied nor followed: what they need is the system's too.
set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM linux+elf)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND ${OBJDUMP})
file(GET_RUNTIME_DEPENDENCIES
    EXECUTABLES ${PROGRAMS}
    LIBRARIES ${plugins}
    RESOLVED_DEPENDENCIES_VAR libraries
    UNRESOLVED_DEPENDENCIES_VAR unresolved
    PRE_EXCLUDE_REGEXES ${system_libraries})
if(unresolved)
    message(FATAL_ERROR "libraries not found: ${unresolved}")
endif()
foreach(library IN LISTS libraries)
    get_filename_component(name ${library} NAME)
    copy_stripped(${library} ${STAGE}/lib/${name})
    set_search_path(${STAGE}/lib/${name} [[$ORIGIN]])
endforeach()
list(LENGTH libraries count)
message(STATUS "Staged ${PROGRAMS}, ${count} libraries and the plugins ${PLUGINS}")
