# Forms on Qt: kz3_add_form(<target> <form.ui> <Name>) makes the form file into <Name>Resource()
# (declared in <Name>Resource.h) for <target>: uic's setup of the widgets, and the form table's
# connections, which the form binds by handler name (so uic is given the file without them), and
# the combo boxes' entries, which the control adds once its font is set.
set(KZ3_QT_FORM_DIR ${CMAKE_CURRENT_LIST_DIR} CACHE INTERNAL "")

function(kz3_add_form target form name)
    get_filename_component(form ${form} ABSOLUTE)
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/${name}Form)
    file(MAKE_DIRECTORY ${dir})

    # The form file without its <connections>, for uic; rewritten only when it changes.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${form})
    file(READ ${form} text)
    string(REGEX REPLACE "<connections>.*</connections>" "" text "${text}")
    # Nor a combo box's entries: uic would add them before it sets the box's font, and the box
    # would lay them all out again then. The control adds them from the form table instead.
    string(REGEX REPLACE "<item><property name=\"text\"><string[^>]*>[^<]*</string></property></item>"
        "" text "${text}")
    file(CONFIGURE OUTPUT ${dir}/${name}.ui CONTENT "${text}" @ONLY)
    qt6_wrap_ui(ui_header ${dir}/${name}.ui)

    set(table ${dir}/${name}FormTable.h)
    kz3_form_table(${form} ${name} ${table})

    # The form's own class, which uic names Ui::<class>: the file's first <class>.
    string(REGEX MATCH "<class>([A-Za-z_][A-Za-z0-9_]*)</class>" found "${text}")
    set(KZ3_FORM_CLASS ${CMAKE_MATCH_1})
    set(KZ3_FORM_NAME ${name})
    configure_file(${KZ3_QT_FORM_DIR}/QtFormResource.h.in ${dir}/${name}Resource.h @ONLY)
    configure_file(${KZ3_QT_FORM_DIR}/QtFormResource.cpp.in ${dir}/${name}Resource.cpp @ONLY)
    target_sources(${target} PRIVATE ${ui_header} ${table} ${dir}/${name}Resource.h
        ${dir}/${name}Resource.cpp)
    target_include_directories(${target} PUBLIC ${dir} ${CMAKE_CURRENT_BINARY_DIR})
endfunction()
