# The Windows tests run under Wine in a prefix of their own, inside the build folder. One Wine
# server is kept for the whole run by the fixture "wine": started (and the prefix made, when new)
# before the first test, stopped after the last. A server per test would start Wine's services
# again for every test, about thirty times slower.
set(KZ3_WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
# Mono and Gecko are not wanted: without these overrides a new prefix asks to install them.
# Wine writes Windows names into Unix ones in the locale's encoding: UTF-8, whatever the caller's.
# Under the C locale Wine's UI language is English; the suites see the window in Japanese, as it
# was designed (editor_win32_language_tests makes it in both).
set(KZ3_WINE_TEST_ENVIRONMENT
    "WINEPREFIX=${KZ3_WINE_PREFIX};WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml=;LC_ALL=C.UTF-8;KZ3_LANGUAGE=ja")

# The window tests need an X server, and so does the Wine server's desktop, which is made once
# by wine_start: the fixture "xvfb" starts one Xvfb before it and stops it after wine_stop.
find_program(KZ3_XVFB Xvfb REQUIRED)
set(KZ3_DISPLAY_FILE ${CMAKE_BINARY_DIR}/xvfb-display)
set(KZ3_WITH_DISPLAY sh ${CMAKE_CURRENT_LIST_DIR}/WithDisplay.sh ${KZ3_DISPLAY_FILE})
foreach(action start stop)
    add_test(NAME xvfb_${action}
        COMMAND ${CMAKE_COMMAND} -DACTION=${action} -DXVFB=${KZ3_XVFB}
                -DDISPLAY_FILE=${KZ3_DISPLAY_FILE} -DLOG=${CMAKE_BINARY_DIR}/xvfb.log
                -P ${CMAKE_CURRENT_LIST_DIR}/XvfbSession.cmake)
    set_tests_properties(xvfb_${action} PROPERTIES TIMEOUT 30)
endforeach()
set_tests_properties(xvfb_start PROPERTIES FIXTURES_SETUP xvfb)
set_tests_properties(xvfb_stop PROPERTIES FIXTURES_CLEANUP xvfb)

foreach(action start stop)
    add_test(NAME wine_${action}
        COMMAND ${KZ3_WITH_DISPLAY} ${CMAKE_COMMAND} -DACTION=${action} -DWINE=${KZ3_WINE}
                -DWINESERVER=${KZ3_WINESERVER} -DLOG=${CMAKE_BINARY_DIR}/wine-${action}.log
                -P ${CMAKE_CURRENT_LIST_DIR}/WineSession.cmake)
    set_tests_properties(wine_${action} PROPERTIES
        ENVIRONMENT "${KZ3_WINE_TEST_ENVIRONMENT}" TIMEOUT 180)
endforeach()
set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine FIXTURES_REQUIRED xvfb)
set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine FIXTURES_REQUIRED xvfb)

# The window at another DPI: a second prefix whose screen is at 144 DPI, with a Wine server of its
# own (the fixture "wine_144dpi"); a test moves into it with kz3_test_at_144dpi(<test>).
set(KZ3_WINE_144DPI_PREFIX ${CMAKE_BINARY_DIR}/wineprefix-144dpi)
string(REPLACE "WINEPREFIX=${KZ3_WINE_PREFIX}" "WINEPREFIX=${KZ3_WINE_144DPI_PREFIX}"
    KZ3_WINE_144DPI_ENVIRONMENT "${KZ3_WINE_TEST_ENVIRONMENT}")
foreach(action start stop)
    add_test(NAME wine_144dpi_${action}
        COMMAND ${KZ3_WITH_DISPLAY} ${CMAKE_COMMAND} -DACTION=${action} -DWINE=${KZ3_WINE}
                -DWINESERVER=${KZ3_WINESERVER} -DLOGPIXELS=144
                -DLOG=${CMAKE_BINARY_DIR}/wine-144dpi-${action}.log
                -P ${CMAKE_CURRENT_LIST_DIR}/WineSession.cmake)
    set_tests_properties(wine_144dpi_${action} PROPERTIES
        ENVIRONMENT "${KZ3_WINE_144DPI_ENVIRONMENT}" TIMEOUT 180)
endforeach()
set_tests_properties(wine_144dpi_start PROPERTIES FIXTURES_SETUP wine_144dpi FIXTURES_REQUIRED xvfb)
set_tests_properties(wine_144dpi_stop PROPERTIES FIXTURES_CLEANUP wine_144dpi FIXTURES_REQUIRED xvfb)
set_tests_properties(xvfb_stop PROPERTIES DEPENDS "wine_stop;wine_144dpi_stop")

function(kz3_test_at_144dpi test)
    set_tests_properties(${test} PROPERTIES
        ENVIRONMENT "${KZ3_WINE_144DPI_ENVIRONMENT}"
        FIXTURES_REQUIRED "wine_144dpi;xvfb")
endfunction()
