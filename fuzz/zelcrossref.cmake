# SPDX-License-Identifier: GPL-3.0-or-later
zel_add_fuzz_target(zelcrossref_fuzz zelcrossref_fuzz.cpp)
target_link_libraries(zelcrossref_fuzz PRIVATE zelcrossrefreference)
# Coverage of the code under test guides the fuzzer, not only of this file.
target_compile_options(zelcrossrefcore PRIVATE -fsanitize=fuzzer-no-link)
