# The release target: one zip holding the plug-in DLL, its texts for the
# shop's staff and their IT person, and a SHA-256 checksum file, named for the
# version given to project(). Built twice from the same source, anywhere and
# at any time, it gives the same bytes (generators/release_package.py).
#   cmake --build build --target release   ->   build/opakzb-<version>.zip
# and then runs the package's own check on it (check/release_check.cmake),
# failing when the check does.
#
# The guide goes in as a web page made from docs/instrukcja.md, with the
# picture of the sample printout drawn from what the stand-in host prints
# through the DLL just built (generators/user_guide_page.py).
#
# Both texts name the version given to project() and whom a report goes to
# (SUPPORT_TEXT, cmake/support_contact.cmake), and quote the check program's
# results from its own texts: the generators fill them in.

set(RELEASE_NAME opakzb-${PROJECT_VERSION})
set(RELEASE_ZIP ${CMAKE_BINARY_DIR}/${RELEASE_NAME}.zip)
set(RELEASE_NOTEPAD_TEXT ${PROJECT_SOURCE_DIR}/docs/CZYTAJ.txt)
set(RELEASE_USER_GUIDE ${PROJECT_SOURCE_DIR}/docs/instrukcja.md)
set(RELEASE_USER_GUIDE_PAGE ${CMAKE_BINARY_DIR}/instrukcja.html)
set(RELEASE_SAMPLE_DOCUMENT ${PROJECT_SOURCE_DIR}/examples/faktura.txt)
set(RELEASE_CHECK_TEXTS ${PROJECT_SOURCE_DIR}/check/check_texts.h.in)
find_program(CMARK_PROGRAM cmark-gfm REQUIRED)
# The page's generator needs Python 3's standard library alone; Debian's own
# interpreter comes first, before any other that PATH may offer.
find_program(PYTHON_PROGRAM python3 HINTS /usr/bin REQUIRED)

add_custom_command(
    OUTPUT ${RELEASE_USER_GUIDE_PAGE}
    COMMAND ${PYTHON_PROGRAM} ${PROJECT_SOURCE_DIR}/generators/user_guide_page.py
            --guide ${RELEASE_USER_GUIDE}
            --cmark ${CMARK_PROGRAM}
            --run ${CMAKE_BINARY_DIR}/wine-run
            --host $<TARGET_FILE:veltra_host>
            --plugin $<TARGET_FILE:opakzb>
            --document ${RELEASE_SAMPLE_DOCUMENT}
            --settings ${CMAKE_BINARY_DIR}/user_guide_printout.ini
            --version ${PROJECT_VERSION} "--support-text=${SUPPORT_TEXT}"
            --check-texts ${RELEASE_CHECK_TEXTS}
            --output ${RELEASE_USER_GUIDE_PAGE}
    DEPENDS opakzb veltra_host veltra ${RELEASE_USER_GUIDE} ${RELEASE_SAMPLE_DOCUMENT} ${RELEASE_CHECK_TEXTS}
            ${PROJECT_SOURCE_DIR}/generators/user_guide_page.py
            ${PROJECT_SOURCE_DIR}/generators/package_texts.py
    COMMENT "Making the user guide page instrukcja.html"
    VERBATIM)

# The entries carry the time of the source's last commit, which a build tree
# cannot see change: the zip is made again on every build of the target, and
# rewritten only when its bytes change. RELEASE_TIME (seconds since 1970)
# stands in for a source without its history.
set(RELEASE_TIME "" CACHE STRING "the time of the release zip's entries, when the source has no commits")
add_custom_target(release
    COMMAND ${PYTHON_PROGRAM} ${PROJECT_SOURCE_DIR}/generators/release_package.py
            --name ${RELEASE_NAME}
            --dll $<TARGET_FILE:opakzb>
            --check-program $<TARGET_FILE:sprawdz>
            --notepad-text ${RELEASE_NOTEPAD_TEXT}
            --page ${RELEASE_USER_GUIDE_PAGE}
            --source ${PROJECT_SOURCE_DIR}
            --version ${PROJECT_VERSION} "--support-text=${SUPPORT_TEXT}"
            --check-texts ${RELEASE_CHECK_TEXTS}
            --time=${RELEASE_TIME}
            --output ${RELEASE_ZIP}
    COMMAND ${CMAKE_COMMAND} -DRUN=${CMAKE_BINARY_DIR}/wine-run -DZIP=${RELEASE_ZIP} -DNAME=${RELEASE_NAME}
            -DWORK=${CMAKE_BINARY_DIR}/release_check -P ${PROJECT_SOURCE_DIR}/check/release_check.cmake
    DEPENDS opakzb sprawdz ${RELEASE_NOTEPAD_TEXT} ${RELEASE_USER_GUIDE_PAGE} ${RELEASE_CHECK_TEXTS}
            ${PROJECT_SOURCE_DIR}/generators/release_package.py
            ${PROJECT_SOURCE_DIR}/generators/package_texts.py
    BYPRODUCTS ${RELEASE_ZIP}
    COMMENT "Making the release package ${RELEASE_NAME}.zip"
    VERBATIM)
