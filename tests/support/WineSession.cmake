# cmake -DACTION=start|stop -DWINE=… -DWINESERVER=… -DLOG=… [-DLOGPIXELS=DPI] -P WineSession.cmake,
# with WINEPREFIX set. Everything Wine prints goes to LOG: the server and the services it starts outlive this
# script and would otherwise hold CTest's output pipe open until the end of the run.
if(NOT DEFINED ENV{WINEPREFIX})
    message(FATAL_ERROR "WINEPREFIX is not set")
endif()
set(prefix $ENV{WINEPREFIX})

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result
        OUTPUT_FILE ${LOG} ERROR_FILE ${LOG}.err INPUT_FILE /dev/null)
    set(result ${result} PARENT_SCOPE)
endfunction()

if(ACTION STREQUAL "start")
    file(MAKE_DIRECTORY ${prefix})
    # A server left behind by an interrupted run would refuse to be made persistent.
    run(${WINESERVER} -k)
    run(${WINESERVER} -p)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "wineserver -p failed (${result}); see ${LOG}.err")
    endif()
    # Makes the prefix when it is new, and starts Wine's services once for all tests.
    run(${WINE} wineboot -i)
    # (The registry files are written later, by the server.)
    if(NOT result EQUAL 0 OR NOT EXISTS ${prefix}/drive_c/windows/system32)
        message(FATAL_ERROR "wineboot failed (${result}); see ${LOG}.err")
    endif()
    # The test X server has no window manager. Wine waits up to 2 s for one to confirm that a
    # managed window was hidden, every time a window test's form goes; unmanaged windows are
    # hidden at once. Only this prefix is set so.
    run(${WINE} reg add "HKCU\\Software\\Wine\\X11 Driver" /v Managed /d N /f)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "wine reg add failed (${result}); see ${LOG}.err")
    endif()
    # A prefix of its own for a screen at another resolution: Wine reads the user's LogPixels
    # when a program starts.
    if(DEFINED LOGPIXELS)
        run(${WINE} reg add "HKCU\\Control Panel\\Desktop" /v LogPixels /t REG_DWORD
            /d ${LOGPIXELS} /f)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "wine reg add failed (${result}); see ${LOG}.err")
        endif()
    endif()
elseif(ACTION STREQUAL "stop")
    run(${WINESERVER} -k)
    # -k fails only when no server was running, which is no failure of the run.
else()
    message(FATAL_ERROR "ACTION must be start or stop")
endif()
