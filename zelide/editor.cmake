# SPDX-License-Identifier: GPL-3.0-or-later
add_library(zeleditor STATIC
    ${CMAKE_CURRENT_LIST_DIR}/changemarks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/documentfile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/editoraccessible.cpp
    ${CMAKE_CURRENT_LIST_DIR}/editorgutter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/editorkeys.cpp
    ${CMAKE_CURRENT_LIST_DIR}/editorreplace.cpp
    ${CMAKE_CURRENT_LIST_DIR}/editorundolimit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/editorwordhighlight.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sourceeditor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sourceeditor.h
)
target_include_directories(zeleditor PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(zeleditor PUBLIC Qt6::Widgets QScintilla::QScintilla)
