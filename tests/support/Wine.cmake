# The Windows tests run under Wine in a prefix of their own, inside the build folder. One Wine
# server is kept for the whole run by the fixture "wine": started (and the prefix made, when new)
# before the first test, stopped after the last. A server per test would start Wine's services
# again for every test, about thirty times slower.
set(KZ3_WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
# Mono and Gecko are not wanted: without these overrides a new prefix asks to install them.
set(KZ3_WINE_TEST_ENVIRONMENT
    "WINEPREFIX=${KZ3_WINE_PREFIX};WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml=")

foreach(action start stop)
    add_test(NAME wine_${action}
        COMMAND ${CMAKE_COMMAND} -DACTION=${action} -DWINE=${KZ3_WINE}
                -DWINESERVER=${KZ3_WINESERVER} -DLOG=${CMAKE_BINARY_DIR}/wine-${action}.log
                -P ${CMAKE_CURRENT_LIST_DIR}/WineSession.cmake)
    set_tests_properties(wine_${action} PROPERTIES
        ENVIRONMENT "${KZ3_WINE_TEST_ENVIRONMENT}" TIMEOUT 180)
endforeach()
set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine)
set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine)
