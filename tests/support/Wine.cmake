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
set_tests_properties(xvfb_stop PROPERTIES FIXTURES_CLEANUP xvfb DEPENDS wine_stop)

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
