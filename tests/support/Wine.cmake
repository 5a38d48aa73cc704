# The Windows tests run under Wine in a prefix of their own, inside the build folder. One Wine
# server is kept for the whole run by the fixture "wine": started (and the prefix made, when new)
# before the first test, stopped after the last. A server per test would start Wine's services
# again for every test, which takes far longer than the tests.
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

# A Wine server for the tests that require the fixture `name`: started (the prefix made, when
# new) before the first, stopped after the last, in the prefix `environment` names. Further
# arguments go to WineSession.cmake.
function(kz3_wine_session name environment)
    foreach(action start stop)
        add_test(NAME ${name}_${action}
            COMMAND ${KZ3_WITH_DISPLAY} ${CMAKE_COMMAND} -DACTION=${action} -DWINE=${KZ3_WINE}
                    -DWINESERVER=${KZ3_WINESERVER} ${ARGN}
                    -DLOG=${CMAKE_BINARY_DIR}/${name}-${action}.log
                    -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/WineSession.cmake)
        set_tests_properties(${name}_${action} PROPERTIES
            ENVIRONMENT "${environment}" TIMEOUT 180)
    endforeach()
    set_tests_properties(${name}_start PROPERTIES FIXTURES_SETUP ${name} FIXTURES_REQUIRED xvfb)
    set_tests_properties(${name}_stop PROPERTIES FIXTURES_CLEANUP ${name} FIXTURES_REQUIRED xvfb)
endfunction()
kz3_wine_session(wine "${KZ3_WINE_TEST_ENVIRONMENT}")

# The window at another DPI: a second prefix whose screen is at 144 DPI, with a Wine server of its
# own (the fixture "wine_144dpi"); a test moves into it with kz3_test_at_144dpi(<test>).
set(KZ3_WINE_144DPI_PREFIX ${CMAKE_BINARY_DIR}/wineprefix-144dpi)
string(REPLACE "WINEPREFIX=${KZ3_WINE_PREFIX}" "WINEPREFIX=${KZ3_WINE_144DPI_PREFIX}"
    KZ3_WINE_144DPI_ENVIRONMENT "${KZ3_WINE_TEST_ENVIRONMENT}")
kz3_wine_session(wine_144dpi "${KZ3_WINE_144DPI_ENVIRONMENT}" -DLOGPIXELS=144)
set_tests_properties(xvfb_stop PROPERTIES DEPENDS "wine_stop;wine_144dpi_stop")

function(kz3_test_at_144dpi test)
    set_tests_properties(${test} PROPERTIES
        ENVIRONMENT "${KZ3_WINE_144DPI_ENVIRONMENT}"
        FIXTURES_REQUIRED "wine_144dpi;xvfb")
endfunction()
