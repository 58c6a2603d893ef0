# Writes the release zip. Run by the release target (cmake/release.cmake):
#   cmake -DNAME=opakzb-1.0.0 -DDLL=... -DREADME=... -DUSER_GUIDE=...
#         -DZIP_PROGRAM=... -DOUTPUT=.../opakzb-1.0.0.zip -P this file
#
# The zip holds one folder, NAME, with the DLL, the guides and SHA256SUMS in
# the form that `sha256sum -c SHA256SUMS` checks inside that folder (on
# Windows: `certutil -hashfile opakzb.dll SHA256`).

foreach(input NAME DLL README USER_GUIDE OUTPUT)
    if(NOT ${input})
        message(FATAL_ERROR "release_package.cmake needs ${input}")
    endif()
endforeach()
if(NOT ZIP_PROGRAM)
    message(FATAL_ERROR "the release package needs zip (scripts/setup.sh installs it)")
endif()

get_filename_component(output_dir "${OUTPUT}" DIRECTORY)
set(stage_root "${output_dir}/release-stage")
set(stage "${stage_root}/${NAME}")
file(REMOVE_RECURSE "${stage_root}")
file(REMOVE "${OUTPUT}")
file(MAKE_DIRECTORY "${stage}")

# Name in the package, then the file it comes from.
set(contents
    opakzb.dll "${DLL}"
    README.md "${README}"
    instrukcja.md "${USER_GUIDE}")
set(sums "")
set(names "${NAME}") # the folder's own entry first
while(contents)
    list(POP_FRONT contents name source)
    file(COPY_FILE "${source}" "${stage}/${name}" ONLY_IF_DIFFERENT)
    file(SHA256 "${stage}/${name}" sum)
    string(APPEND sums "${sum}  ${name}\n")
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
