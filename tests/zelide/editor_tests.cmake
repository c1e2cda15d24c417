# SPDX-License-Identifier: GPL-3.0-or-later
# The source editor widget and the document-file unit, driven offscreen.
zel_add_qt_tests(zelide_editor_tests zeleditor
    test_documentfile.cpp
    test_sourceeditor.cpp
    test_sourceeditor_keys.cpp
    test_sourceeditor_replace.cpp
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
