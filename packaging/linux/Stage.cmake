# Run at build time (cmake -P): fills STAGE with the programs, the Qt plugins they need and every
# library these load that the system is not trusted to have (system-libraries.txt), each found by
# a relative path: the programs look in lib/, the libraries beside themselves, a plugin in
# ../../lib. licences/ names the Debian packages these come from, with their copyright files.
#   -D STAGE=<folder> -D "PROGRAMS=<built program>;…" -D PLUGIN_DIR=<Qt's plugin folder>
#   -D "PLUGINS=platforms/libqxcb.so;…" -D SYSTEM_LIBRARIES=<system-libraries.txt>
#   -D STRIP=<strip> -D OBJDUMP=<objdump> -D PATCHELF=<patchelf>
#   -D FONT=<ipag.ttf> -D QT_TEXTS=<qtbase_ja.qm>   copied to fonts/ and translations/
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
# The program adds the face when the system has no Japanese one (QtFonts.cpp); qt.conf names the
# folder of Qt's texts.
get_filename_component(name ${FONT} NAME)
file(MAKE_DIRECTORY ${STAGE}/fonts ${STAGE}/translations)
file(COPY_FILE ${FONT} ${STAGE}/fonts/${name})
get_filename_component(name ${QT_TEXTS} NAME)
file(COPY_FILE ${QT_TEXTS} ${STAGE}/translations/${name})

# What the copied files are: their Debian packages with versions and source packages, and each
# package's copyright file, as the libraries' licences (the LGPL's among them) ask.
file(MAKE_DIRECTORY ${STAGE}/licences)
set(packages)
foreach(file IN LISTS libraries plugins FONT QT_TEXTS)
    file(REAL_PATH ${file} real)
    string(REGEX REPLACE "^/usr/" "/" bare ${real})
    execute_process(COMMAND dpkg-query -S ${real} ${bare}
        OUTPUT_VARIABLE owner ERROR_QUIET)
    string(REGEX MATCH "^[^:,]+" package "${owner}")
    if(NOT package)
        message(FATAL_ERROR "no Debian package holds ${real}")
    endif()
    list(APPEND packages ${package})
endforeach()
list(REMOVE_DUPLICATES packages)
list(SORT packages)
execute_process(
    COMMAND dpkg-query -W "-f=\${Package} \${Version} (source: \${source:Package} \${source:Version})\\n"
        ${packages}
    OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "dpkg-query failed: ${result}")
endif()
file(WRITE ${STAGE}/licences/PACKAGES.txt
    "The libraries and Qt plugins in lib/ and plugins/ are these Debian 12 packages' files,\n"
    "only stripped and given their search paths, and the font in fonts/ and Qt's texts in\n"
    "translations/ are theirs as they are; each package's copyright file is beside this one.\n"
    "Their sources are Debian's source packages of the same versions.\n\n${listing}")
foreach(package IN LISTS packages)
    file(REAL_PATH /usr/share/doc/${package}/copyright copyright)
    file(COPY_FILE ${copyright} ${STAGE}/licences/${package}.copyright)
endforeach()

list(LENGTH libraries count)
message(STATUS "Staged ${PROGRAMS}, ${count} libraries and the plugins ${PLUGINS}")
