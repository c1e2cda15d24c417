# SPDX-License-Identifier: GPL-3.0-or-later
zel_add_fuzz_target(zelbrackets_fuzz zelbrackets_fuzz.cpp)
target_link_libraries(zelbrackets_fuzz PRIVATE zelbracketsreference)
