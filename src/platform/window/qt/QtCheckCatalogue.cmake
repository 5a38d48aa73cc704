# Run by kz3_add_catalogue: READ is KEPT after lupdate has read the sources into it. They must be
# the same, and every entry must have its English.
file(READ ${KEPT} kept)
file(READ ${READ} read)
if(NOT kept STREQUAL read)
    message(FATAL_ERROR "${KEPT} does not match the texts of the sources (a text was added, "
        "changed or removed): run `cmake --build <build dir> --target kz3_update_catalogue`, "
        "translate what it marks unfinished, and build again")
endif()
if(read MATCHES "type=\"unfinished\"" OR read MATCHES "<translation></translation>")
    message(FATAL_ERROR "${KEPT} has an entry without its English (type=\"unfinished\")")
endif()
