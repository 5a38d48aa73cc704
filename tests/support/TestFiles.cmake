# Save files built in code, for the tests and the benchmarks alike.
if(NOT TARGET kz3_testfiles)
    add_library(kz3_testfiles STATIC
        ${CMAKE_CURRENT_LIST_DIR}/TestFiles.h ${CMAKE_CURRENT_LIST_DIR}/TestFiles.cpp
        ${CMAKE_CURRENT_LIST_DIR}/WritersLock.cpp
        ${CMAKE_CURRENT_LIST_DIR}/CopyFolder.h ${CMAKE_CURRENT_LIST_DIR}/CopyFolder.cpp)
    target_include_directories(kz3_testfiles PUBLIC ${CMAKE_CURRENT_LIST_DIR})
    target_link_libraries(kz3_testfiles PUBLIC kz3_savedata)
endif()
