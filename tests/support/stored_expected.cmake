# What the tests that compare an output with a stored expected file share.
# An intended change of an output is taken into the stored files by one
# command, scripts/update-expected.sh, which runs these tests with
# UPDATE_EXPECTED set in the environment and then shows the diff of the files
# it rewrote: the files stay hand-checked, through that diff.
include_guard(GLOBAL)

set(UPDATE_EXPECTED_ADVICE
    "If the change is intended, run `bash scripts/update-expected.sh` and read its diff before committing it.")

# updating_expected(<variable>): whether this run rewrites the stored files.
function(updating_expected variable)
    if("$ENV{UPDATE_EXPECTED}" STREQUAL "")
        set(${variable} FALSE PARENT_SCOPE)
    else()
        set(${variable} TRUE PARENT_SCOPE)
    endif()
endfunction()

# compare_with_expected(<expected file> <actual file> <difference variable> [READ_ONLY])
# Sets the variable to the unified diff from the stored file to the actual
# one, empty when their bytes are the same. When updating, the stored file
# is first rewritten from the actual one, unless READ_ONLY (an output that
# must equal one already taken in, such as a second run of the same
# document).
function(compare_with_expected expected actual difference)
    cmake_parse_arguments(ARG "READ_ONLY" "" "" ${ARGN})
    updating_expected(updating)
    if(updating AND NOT ARG_READ_ONLY)
        file(COPY_FILE ${actual} ${expected} ONLY_IF_DIFFERENT)
    endif()
    file(READ ${actual} actual_hex HEX)
    file(READ ${expected} expected_hex HEX)
    set(found "")
    if(NOT actual_hex STREQUAL expected_hex)
        execute_process(COMMAND diff -u ${expected} ${actual} OUTPUT_VARIABLE found)
    endif()
    set(${difference} "${found}" PARENT_SCOPE)
endfunction()
