# SPDX-License-Identifier: GPL-3.0-or-later
# The main window, its seams and its widget-free units, driven offscreen.
zel_add_qt_tests(zelide_window_tests zelwindow
    fakeseams.cpp
    windowfixture.cpp
    test_desktop.cpp
    test_pathnames.cpp
    test_settingsfile.cpp
    test_userdialogs.cpp
    test_window_documents.cpp
    test_window_editing.cpp
    test_window_layout.cpp
    test_window_settings.cpp
)
