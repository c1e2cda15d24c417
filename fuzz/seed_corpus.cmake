# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DSEEDS=<folder> -DCORPUS=<folder> -P seed_corpus.cmake
# Empties the corpus folder CORPUS and copies the golden cases (*.zel) from
# SEEDS into it. No cases is an error: a moved folder must not leave the
# fuzzer to start from nothing unnoticed.
file(GLOB seeds "${SEEDS}/*.zel")
if(NOT seeds)
    message(FATAL_ERROR "No golden cases (*.zel) in \"${SEEDS}\"")
endif()
file(REMOVE_RECURSE "${CORPUS}")
file(MAKE_DIRECTORY "${CORPUS}")
file(COPY ${seeds} DESTINATION "${CORPUS}")
