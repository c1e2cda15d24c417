# SPDX-License-Identifier: GPL-3.0-or-later
# The main window with its seams and widget-free units (zelwindow), and the
# zelide program.
add_library(zelwindow STATIC
    ${CMAKE_CURRENT_LIST_DIR}/desktop.cpp
    ${CMAKE_CURRENT_LIST_DIR}/desktop.h
    ${CMAKE_CURRENT_LIST_DIR}/mainwindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mainwindow.h
    ${CMAKE_CURRENT_LIST_DIR}/mainwindow.ui
    ${CMAKE_CURRENT_LIST_DIR}/pathnames.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pathnames.h
    ${CMAKE_CURRENT_LIST_DIR}/settingsfile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settingsfile.h
    ${CMAKE_CURRENT_LIST_DIR}/userdialogs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/userdialogs.h
)
# mainwindow.h includes the header that uic makes from mainwindow.ui.
get_target_property(zelwindow_autogen_dir zelwindow AUTOGEN_BUILD_DIR)
if(NOT zelwindow_autogen_dir)
    set(zelwindow_autogen_dir ${CMAKE_CURRENT_BINARY_DIR}/zelwindow_autogen)
endif()
target_include_directories(zelwindow PUBLIC
    ${CMAKE_CURRENT_LIST_DIR}
    ${zelwindow_autogen_dir}/include
)
target_link_libraries(zelwindow PUBLIC zeleditor QScintilla::QScintilla Qt6::Widgets)

add_executable(zelide WIN32 ${CMAKE_CURRENT_LIST_DIR}/zelide.cpp)
target_link_libraries(zelide PRIVATE zelwindow)
qt_add_resources(zelide zelide_icon
    PREFIX /
    BASE ${PROJECT_SOURCE_DIR}/dist
    FILES ${PROJECT_SOURCE_DIR}/dist/zelide.png
)

# The icon and the desktop entry ship beside the program.
foreach(shipped zelide.png zelide.desktop)
    configure_file(${PROJECT_SOURCE_DIR}/dist/${shipped}
                   ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${shipped} COPYONLY)
endforeach()
