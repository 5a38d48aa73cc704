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

# `wine reg add …`, tried up to three times: on a new prefix Wine's reg.exe now and then fails on
# its way out (ld.so's "Assertion … in _dl_fini", exit code 127); adding the value again is
# harmless.
function(reg_add)
    foreach(attempt 1 2 3)
        run(${WINE} reg add ${ARGN} /f)
        if(result EQUAL 0)
            return()
        endif()
    endforeach()
    message(FATAL_ERROR "wine reg add failed (${result}); see ${LOG}.err")
endfunction()

if(ACTION STREQUAL "start")
    file(MAKE_DIRECTORY ${prefix})
    # A server left behind by an interrupted run would refuse to be made persistent.
    run(${WINESERVER} -k)
    run(${WINESERVER} -p)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "wineserver -p failed (${result}); see ${LOG}.err")
    endif()
    set(new_prefix TRUE)
    if(EXISTS ${prefix}/drive_c/windows/system32)
        set(new_prefix FALSE)
    endif()
    # Makes the prefix when it is new, and starts Wine's services once for all tests.
    run(${WINE} wineboot -i)
    # (The registry files are written later, by the server.)
    if(NOT result EQUAL 0 OR NOT EXISTS ${prefix}/drive_c/windows/system32)
        message(FATAL_ERROR "wineboot failed (${result}); see ${LOG}.err")
    endif()
    # The test X server has no window manager. Wine waits up to 2 s for one to confirm that a
    # managed window was hidden, every time a window test's form goes; unmanaged windows are
    # hidden at once. Only the test prefixes are set so.
    reg_add("HKCU\\Software\\Wine\\X11 Driver" /v Managed /d N)
    # A prefix of its own for a screen at another resolution: Wine reads the user's LogPixels
    # when a program starts.
    if(DEFINED LOGPIXELS)
        reg_add("HKCU\\Control Panel\\Desktop" /v LogPixels /t REG_DWORD /d ${LOGPIXELS})
    endif()
    # A new prefix is started once more: else, once it has been idle for a while, the first window
    # program in it waits 10 to 20 s for something its making left unfinished (seen with Wine 8).
    if(new_prefix)
        run(${WINESERVER} -k)
        run(${WINESERVER} -w)
        run(${WINESERVER} -p)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "wineserver -p failed (${result}); see ${LOG}.err")
        endif()
        run(${WINE} wineboot -i)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "wineboot failed (${result}); see ${LOG}.err")
        endif()
    endif()
elseif(ACTION STREQUAL "stop")
    run(${WINESERVER} -k)
    # -k fails only when no server was running, which is no failure of the run.
else()
    message(FATAL_ERROR "ACTION must be start or stop")
endif()
