# Writes the release zip. Run by the release target (cmake/release.cmake):
#   cmake -DNAME=opakzb-1.0.0 -DDLL=... -DCHECK_PROGRAM=.../sprawdz.exe -DNOTEPAD_TEXT=docs/CZYTAJ.txt
#         -DUSER_GUIDE_PAGE=.../instrukcja.html -DREADME=README.md
#         -DZIP_PROGRAM=... -DOUTPUT=.../opakzb-1.0.0.zip -P this file
#
# The zip holds one folder, NAME, with the DLL, its texts and SHA256SUMS in
# the form that `sha256sum -c SHA256SUMS` checks inside that folder (on
# Windows: `certutil -hashfile opakzb.dll SHA256`).
#
# The texts are written as Windows opens them with a double click: UTF-8 with
# a byte-order mark, so that Notepad takes the right code page, and CRLF line
# ends, without which Notepad before Windows 10 shows one long line.
# SHA256SUMS is plain ASCII, which needs no mark, and sha256sum would read a
# mark as part of its first checksum; it has CRLF line ends too, which
# sha256sum accepts.
cmake_minimum_required(VERSION 3.25)

foreach(input NAME DLL CHECK_PROGRAM NOTEPAD_TEXT USER_GUIDE_PAGE README OUTPUT)
    if(NOT ${input})
        message(FATAL_ERROR "release_package.cmake needs ${input}")
    endif()
endforeach()
if(NOT ZIP_PROGRAM)
    message(FATAL_ERROR "the release package needs zip (scripts/setup.sh installs it)")
endif()

string(ASCII 239 187 191 byte_order_mark)

get_filename_component(output_dir "${OUTPUT}" DIRECTORY)
set(stage_root "${output_dir}/release-stage")
set(stage "${stage_root}/${NAME}")
file(REMOVE_RECURSE "${stage_root}")
file(REMOVE "${OUTPUT}")
file(MAKE_DIRECTORY "${stage}")

# Name in the package, how it is written, then the file it comes from.
set(contents
    opakzb.dll binary "${DLL}"
    sprawdz.exe binary "${CHECK_PROGRAM}"
    CZYTAJ.txt text "${NOTEPAD_TEXT}"
    instrukcja.html text "${USER_GUIDE_PAGE}"
    README.md text "${README}")
set(sums "")
set(names "${NAME}") # the folder's own entry first
while(contents)
    list(POP_FRONT contents name kind source)
    if(kind STREQUAL "text")
        file(READ "${source}" text)
        string(REPLACE "\r\n" "\n" text "${text}")
        string(FIND "${text}" "${byte_order_mark}" mark_at)
        if(mark_at EQUAL 0)
            string(SUBSTRING "${text}" 3 -1 text)
        endif()
        if(NOT text MATCHES "\n$")
            string(APPEND text "\n")
        endif()
        string(REPLACE "\n" "\r\n" text "${text}")
        file(WRITE "${stage}/${name}" "${byte_order_mark}${text}")
    else()
        file(COPY_FILE "${source}" "${stage}/${name}")
    endif()
    file(SHA256 "${stage}/${name}" sum)
    string(APPEND sums "${sum}  ${name}\r\n")
    list(APPEND names "${NAME}/${name}")
endwhile()
file(WRITE "${stage}/SHA256SUMS" "${sums}")
list(APPEND names "${NAME}/SHA256SUMS")

# -X leaves out the owner and extra time fields: the zip holds what Windows
# unpacks and nothing of the machine that made it.
execute_process(
    COMMAND "${ZIP_PROGRAM}" -q -X "${OUTPUT}" ${names}
    WORKING_DIRECTORY "${stage_root}"
    COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE "${stage_root}")
