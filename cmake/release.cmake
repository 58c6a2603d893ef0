# The release target: one zip holding the plug-in DLL, its texts for the
# shop's staff and their IT person, and a SHA-256 checksum file, named for the
# version given to project().
#   cmake --build build --target release   ->   build/opakzb-<version>.zip
#
# The guide goes in as a web page made from docs/instrukcja.md, with the
# picture of the sample printout drawn from what the stand-in host prints
# through the DLL just built (generators/user_guide_page.cmake).

set(RELEASE_NAME opakzb-${PROJECT_VERSION})
set(RELEASE_ZIP ${CMAKE_BINARY_DIR}/${RELEASE_NAME}.zip)
set(RELEASE_README ${PROJECT_SOURCE_DIR}/README.md)
set(RELEASE_NOTEPAD_TEXT ${PROJECT_SOURCE_DIR}/docs/CZYTAJ.txt)
set(RELEASE_USER_GUIDE ${PROJECT_SOURCE_DIR}/docs/instrukcja.md)
set(RELEASE_USER_GUIDE_PAGE ${CMAKE_BINARY_DIR}/instrukcja.html)
set(RELEASE_SAMPLE_DOCUMENT ${PROJECT_SOURCE_DIR}/examples/faktura.txt)
find_program(ZIP_PROGRAM zip)
find_program(CMARK_PROGRAM cmark-gfm)

add_custom_command(
    OUTPUT ${RELEASE_USER_GUIDE_PAGE}
    COMMAND ${CMAKE_COMMAND}
            -DGUIDE=${RELEASE_USER_GUIDE}
            -DCMARK=${CMARK_PROGRAM}
            -DRUN=${CMAKE_BINARY_DIR}/wine-run
            -DHOST=$<TARGET_FILE:veltra_host>
            -DPLUGIN=$<TARGET_FILE:opakzb>
            -DDOCUMENT=${RELEASE_SAMPLE_DOCUMENT}
            -DSETTINGS=${CMAKE_BINARY_DIR}/user_guide_printout.ini
            -DOUTPUT=${RELEASE_USER_GUIDE_PAGE}
            -P ${PROJECT_SOURCE_DIR}/generators/user_guide_page.cmake
    DEPENDS opakzb veltra_host veltra ${RELEASE_USER_GUIDE} ${RELEASE_SAMPLE_DOCUMENT}
            ${PROJECT_SOURCE_DIR}/generators/user_guide_page.cmake
            ${PROJECT_SOURCE_DIR}/cmake/standin_output.cmake
    COMMENT "Making the user guide page instrukcja.html"
    VERBATIM)

add_custom_command(
    OUTPUT ${RELEASE_ZIP}
    COMMAND ${CMAKE_COMMAND}
            -DNAME=${RELEASE_NAME}
            -DDLL=$<TARGET_FILE:opakzb>
            -DCHECK_PROGRAM=$<TARGET_FILE:sprawdz>
            -DNOTEPAD_TEXT=${RELEASE_NOTEPAD_TEXT}
            -DUSER_GUIDE_PAGE=${RELEASE_USER_GUIDE_PAGE}
            -DREADME=${RELEASE_README}
            -DZIP_PROGRAM=${ZIP_PROGRAM}
            -DOUTPUT=${RELEASE_ZIP}
            -P ${PROJECT_SOURCE_DIR}/cmake/release_package.cmake
    DEPENDS opakzb sprawdz ${RELEASE_NOTEPAD_TEXT} ${RELEASE_USER_GUIDE_PAGE} ${RELEASE_README}
            ${PROJECT_SOURCE_DIR}/cmake/release_package.cmake
    COMMENT "Making the release package ${RELEASE_NAME}.zip"
    VERBATIM)
add_custom_target(release DEPENDS ${RELEASE_ZIP})
