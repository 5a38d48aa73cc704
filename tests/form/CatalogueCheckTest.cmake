# Builds the catalogue's rules (catalogue/CMakeLists.txt) over a .ts whose translation keeps its
# source's placeholders, which must build, and over ones that do not, which must stop the build
# of both rules: so the check is what the build runs, not only what formgen can do.
#   cmake -DKZ3_SOURCE_DIR=… -DWORK=<folder> -DGENERATOR=… -DPython3_EXECUTABLE=… -P <this>
file(REMOVE_RECURSE ${WORK})
set(cases
    "good|%1 は %2 と一緒には使えません|%2 does not go with %1|0"
    "lost|資金 %1 → %2|cash %1|1"
    "added|ファイルがありません|file %1 is missing|1"
    "printf|ファイル選択ダイアログを開けませんでした（%s）。|Could not open it (%s).|1"
    "width|%1年%2月%3日|%03d-%2-%3|1")
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 name)
    list(GET case 1 source)
    list(GET case 2 translation)
    list(GET case 3 fails)
    set(dir ${WORK}/${name})
    file(WRITE ${dir}/texts_en.ts "<?xml version=\"1.0\" encoding=\"utf-8\"?>
<!DOCTYPE TS>
<TS version=\"2.1\" language=\"en\" sourcelanguage=\"ja\">
<context>
    <name>Texts</name>
    <message>
        <source>${source}</source>
        <translation>${translation}</translation>
    </message>
</context>
</TS>
")
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/catalogue
                            -B ${dir}/build -G ${GENERATOR} -DKZ3_SOURCE_DIR=${KZ3_SOURCE_DIR}
                            -DKZ3_TS=${dir}/texts_en.ts -DPython3_EXECUTABLE=${Python3_EXECUTABLE}
                    RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(failed)
        message(FATAL_ERROR "${name}: the test project does not configure:\n${out}")
    endif()
    foreach(target qt_check catalogue_source)
        execute_process(COMMAND ${CMAKE_COMMAND} --build ${dir}/build --target ${target}
                        RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
        if(fails AND NOT failed)
            message(FATAL_ERROR "${name}: ${target} built although '${translation}' does not "
                "keep the placeholders of '${source}'")
        elseif(NOT fails AND failed)
            message(FATAL_ERROR "${name}: ${target} stopped on a good catalogue:\n${out}")
        elseif(fails AND NOT out MATCHES "texts_en.ts:8:")
            message(FATAL_ERROR "${name}: ${target} stopped without naming the entry:\n${out}")
        endif()
    endforeach()
endforeach()
