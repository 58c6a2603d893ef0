# read_entry_list(<file> <prefix>)
# Reads a list of entry points, one a line: blank lines and lines that begin
# with '#' are passed over, the fields are separated by white space, and the
# first field is an ordinal below 65536. Sets <prefix>_COUNT and, for each
# entry i from 0, <prefix>_<i> to the list of its fields and <prefix>_LINE_<i>
# to the line as written, for messages. What the other fields mean is the
# caller's business. Works in a build and in a script (cmake -P).
function(read_entry_list file prefix)
    file(STRINGS "${file}" lines)
    set(count 0)
    foreach(line IN LISTS lines)
        string(STRIP "${line}" line)
        if(line STREQUAL "" OR line MATCHES "^#")
            continue()
        endif()
        string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
        list(GET fields 0 ordinal)
        if(NOT ordinal MATCHES "^[0-9]+$" OR ordinal GREATER 65535)
            message(FATAL_ERROR "${file}: not an ordinal: '${line}'")
        endif()
        set(${prefix}_${count} "${fields}" PARENT_SCOPE)
        set(${prefix}_LINE_${count} "${line}" PARENT_SCOPE)
        math(EXPR count "${count} + 1")
    endforeach()
    set(${prefix}_COUNT ${count} PARENT_SCOPE)
endfunction()
