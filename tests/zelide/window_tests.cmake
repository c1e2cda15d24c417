# SPDX-License-Identifier: GPL-3.0-or-later
# The main window, its seams and its widget-free units, driven offscreen.
add_executable(zelide_window_tests
    ${CMAKE_CURRENT_LIST_DIR}/qt_test_main.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fakeseams.cpp
    ${CMAKE_CURRENT_LIST_DIR}/windowfixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_desktop.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_pathnames.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_settingsfile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_userdialogs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_window_documents.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_window_editing.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_window_layout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_window_settings.cpp
)
target_link_libraries(zelide_window_tests PRIVATE zelwindow Qt6::Test GTest::gtest)
gtest_discover_tests(zelide_window_tests
    PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen
    DISCOVERY_TIMEOUT 60
)
