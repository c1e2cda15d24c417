# SPDX-License-Identifier: GPL-3.0-or-later
# The source editor widget and the document-file unit, driven offscreen.
add_executable(zelide_editor_tests
    ${CMAKE_CURRENT_LIST_DIR}/qt_test_main.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_documentfile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_sourceeditor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_sourceeditor_keys.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_sourceeditor_replace.cpp
)
target_link_libraries(zelide_editor_tests PRIVATE zeleditor Qt6::Test GTest::gtest)
gtest_discover_tests(zelide_editor_tests
    PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen
    DISCOVERY_TIMEOUT 60
)

# The primary selection needs a real X server.
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
    add_test(NAME EditorInWindow.MiddleButtonPastesThePrimarySelectionOnX11
        COMMAND ${XVFB_RUN} -a $<TARGET_FILE:zelide_editor_tests>
                --gtest_filter=EditorInWindow.MiddleButtonPastesThePrimarySelection)
    set_tests_properties(EditorInWindow.MiddleButtonPastesThePrimarySelectionOnX11 PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=xcb;LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/test_sourceeditor_x11.supp"
        SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
endif()
