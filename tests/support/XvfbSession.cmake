# cmake -DACTION=start|stop -DXVFB=… -DDISPLAY_FILE=… -DLOG=… -P XvfbSession.cmake
# One X server for the Windows window tests of a run. Xvfb picks a free display itself and writes
# its number to DISPLAY_FILE, so runs of several build folders at once never meet.
set(pid_file ${DISPLAY_FILE}.pid)

if(ACTION STREQUAL "start")
    if(EXISTS ${pid_file})
        # Left behind by an interrupted run.
        file(READ ${pid_file} old)
        string(STRIP "${old}" old)
        execute_process(COMMAND kill ${old} RESULT_VARIABLE ignored ERROR_QUIET)
    endif()
    file(REMOVE ${DISPLAY_FILE} ${pid_file})
    # Every output of the server goes to files: it outlives this script and would otherwise hold
    # CTest's output pipe open until the end of the run.
    execute_process(COMMAND sh -c
        "\"$0\" -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>\"$1\" >\"$2\" 2>&1 </dev/null & echo $! >\"$3\""
        ${XVFB} ${DISPLAY_FILE} ${LOG} ${pid_file}
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "could not start ${XVFB}; see ${LOG}")
    endif()
    foreach(attempt RANGE 100)
        if(EXISTS ${DISPLAY_FILE})
            file(READ ${DISPLAY_FILE} display)
            string(STRIP "${display}" display)
            if(display MATCHES "^[0-9]+$")
                message(STATUS "Xvfb on :${display}")
                return()
            endif()
        endif()
        execute_process(COMMAND sleep 0.1)
    endforeach()
    message(FATAL_ERROR "Xvfb gave no display within 10 s; see ${LOG}")
elseif(ACTION STREQUAL "stop")
    if(EXISTS ${pid_file})
        file(READ ${pid_file} pid)
        string(STRIP "${pid}" pid)
        execute_process(COMMAND kill ${pid} RESULT_VARIABLE ignored ERROR_QUIET)
        file(REMOVE ${DISPLAY_FILE} ${pid_file})
    endif()
else()
    message(FATAL_ERROR "ACTION must be start or stop")
endif()
