# nlohmann-json, header-only, for both builds. Natively its package configuration is used. The
# cross-build looks outside the MinGW root for the same headers (Debian's nlohmann-json3-dev) and
# sees them through a folder holding nothing else, since the host's other headers must not be
# seen by the Windows compiler.
if(NOT CMAKE_CROSSCOMPILING)
    find_package(nlohmann_json 3.10 REQUIRED)
    return()
endif()
if(TARGET nlohmann_json::nlohmann_json)
    return()
endif()
find_path(KZ3_HOST_JSON_DIR nlohmann/json.hpp NO_CMAKE_FIND_ROOT_PATH
    PATHS /usr/include /usr/local/include)
if(NOT KZ3_HOST_JSON_DIR)
    message(FATAL_ERROR "nlohmann/json.hpp not found: install nlohmann-json3-dev (scripts/setup)")
endif()
set(only_json ${CMAKE_BINARY_DIR}/host-json)
file(MAKE_DIRECTORY ${only_json})
file(CREATE_LINK ${KZ3_HOST_JSON_DIR}/nlohmann ${only_json}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${only_json}
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${only_json})
