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
#
# Every file of the package but the check program is made before it, in the
# bytes that the zip holds, so that the check program carries the checksum
# of each (add_check_program()): the texts in package/, and the plug-in, as
# built or signed.
#
# Signing, where the vendor has a code-signing certificate: SIGNING_CERTIFICATE
# names its PKCS#12 file (the certificate and its key). Its password is read
# at build time from SIGNING_PASSWORD_FILE, or without one from the
# environment variable OPAKZB_SIGNING_PASSWORD (generators/code_signing.py),
# so that it stands neither on a command line nor in this cache. The
# plug-in is signed first, the check program is built for the signed
# plug-in and signed in its turn, and SHA256SUMS holds the signed files.
# Without a certificate nothing is signed, and the package is what it was.

set(RELEASE_NAME opakzb-${PROJECT_VERSION})
set(RELEASE_ZIP ${CMAKE_BINARY_DIR}/${RELEASE_NAME}.zip)
set(RELEASE_NOTEPAD_TEXT ${PROJECT_SOURCE_DIR}/docs/CZYTAJ.txt)
set(RELEASE_USER_GUIDE ${PROJECT_SOURCE_DIR}/docs/instrukcja.md)
set(RELEASE_USER_GUIDE_PAGE ${CMAKE_BINARY_DIR}/instrukcja.html)
set(RELEASE_FOLDER ${CMAKE_BINARY_DIR}/package)
set(RELEASE_DOCUMENTS ${RELEASE_FOLDER}/CZYTAJ.txt ${RELEASE_FOLDER}/instrukcja.html)
set(SIGNING_CERTIFICATE "" CACHE FILEPATH "the vendor's code-signing certificate and key (PKCS#12) that sign the package; empty: the package is not signed")
set(SIGNING_PASSWORD_FILE "" CACHE FILEPATH "the file holding the certificate's password; empty: the environment variable OPAKZB_SIGNING_PASSWORD at build time")
set(RELEASE_SAMPLE_DOCUMENT ${PROJECT_SOURCE_DIR}/examples/faktura.txt)
set(RELEASE_CHECK_TEXTS ${PROJECT_SOURCE_DIR}/check/check_texts.h.in)
find_program(CMARK_PROGRAM cmark-gfm REQUIRED)
# The page's generator needs Python 3's standard library alone; Debian's own
# interpreter comes first, before any other that PATH may offer.
find_program(PYTHON_PROGRAM python3 HINTS /usr/bin REQUIRED)

set(signing "")
set(signing_inputs "")
if(SIGNING_CERTIFICATE)
    if(NOT EXISTS ${SIGNING_CERTIFICATE})
        message(FATAL_ERROR "SIGNING_CERTIFICATE: no such file ${SIGNING_CERTIFICATE}")
    endif()
    set(signing --certificate ${SIGNING_CERTIFICATE} --password-file=${SIGNING_PASSWORD_FILE})
    set(signing_inputs ${SIGNING_CERTIFICATE} ${SIGNING_PASSWORD_FILE} ${PROJECT_SOURCE_DIR}/generators/code_signing.py)
endif()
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
            --version ${PROJECT_VERSION} "--support-text=${SUPPORT_TEXT}" ${signing}
            --check-texts ${RELEASE_CHECK_TEXTS}
            --output ${RELEASE_USER_GUIDE_PAGE}
    DEPENDS opakzb veltra_host veltra ${RELEASE_USER_GUIDE} ${RELEASE_SAMPLE_DOCUMENT} ${RELEASE_CHECK_TEXTS}
            ${signing_inputs}
            ${PROJECT_SOURCE_DIR}/generators/user_guide_page.py
            ${PROJECT_SOURCE_DIR}/generators/package_texts.py
    COMMENT "Making the user guide page instrukcja.html"
    VERBATIM)

# The zip's entries and the signatures carry the time of the source's last
# commit, which a build tree cannot see change: the zip is made again on
# every build of its target, the signed files are checked on every build,
# and each is rewritten only when its bytes change. RELEASE_TIME (seconds
# since 1970) stands in for a source without its history.
set(RELEASE_TIME "" CACHE STRING "the time of the release zip's entries and signatures, when the source has no commits")

add_custom_command(
    OUTPUT ${RELEASE_DOCUMENTS}
    COMMAND ${PYTHON_PROGRAM} ${PROJECT_SOURCE_DIR}/generators/package_documents.py
            --notepad-text ${RELEASE_NOTEPAD_TEXT} --page ${RELEASE_USER_GUIDE_PAGE}
            --version ${PROJECT_VERSION} "--support-text=${SUPPORT_TEXT}" ${signing}
            --check-texts ${RELEASE_CHECK_TEXTS}
            --output-folder ${RELEASE_FOLDER}
    DEPENDS ${RELEASE_NOTEPAD_TEXT} ${RELEASE_USER_GUIDE_PAGE} ${RELEASE_CHECK_TEXTS} ${signing_inputs}
            ${PROJECT_SOURCE_DIR}/generators/package_documents.py
            ${PROJECT_SOURCE_DIR}/generators/package_texts.py
    COMMENT "Making the package's texts CZYTAJ.txt and instrukcja.html"
    VERBATIM)
# The texts by name, each as NAME=FILE, for the check program to carry
# their checksums (add_check_program()).
add_custom_target(package_documents DEPENDS ${RELEASE_DOCUMENTS})
set(named_documents "")
foreach(document IN LISTS RELEASE_DOCUMENTS)
    cmake_path(GET document FILENAME name)
    list(APPEND named_documents ${name}=${document})
endforeach()
set_target_properties(package_documents PROPERTIES PACKAGE_FILES "${RELEASE_DOCUMENTS}"
    NAMED_PACKAGE_FILES "${named_documents}")

# package_file(<target> <input target> <input file> <output file when signed>)
# The target that makes a file of the package as the zip holds it, as
# built or (with a certificate) signed; its PACKAGE_FILE names that file,
# maybe through a generator expression, which
# $<TARGET_GENEX_EVAL:<target>,$<TARGET_PROPERTY:<target>,PACKAGE_FILE>>
# resolves.
# A signed file is checked on every build, as the zip is made, and
# rewritten only when its bytes change, so that what is built for it is
# built again only then.
function(package_file target input_target input signed_output)
    if(SIGNING_CERTIFICATE)
        cmake_path(GET signed_output FILENAME name)
        add_custom_target(${target}
            COMMAND ${PYTHON_PROGRAM} ${PROJECT_SOURCE_DIR}/generators/code_signing.py sign ${signing}
                    --source ${PROJECT_SOURCE_DIR} --time=${RELEASE_TIME} --input ${input}
                    --output ${signed_output}
            DEPENDS ${input} ${signing_inputs} ${PROJECT_SOURCE_DIR}/generators/release_package.py
            BYPRODUCTS ${signed_output}
            COMMENT "Signing ${name}"
            VERBATIM)
        set_target_properties(${target} PROPERTIES PACKAGE_FILE ${signed_output})
    else()
        add_custom_target(${target})
        set_target_properties(${target} PROPERTIES PACKAGE_FILE ${input})
    endif()
    add_dependencies(${target} ${input_target})
endfunction()

# The plug-in first: the check program is built for the plug-in that the
# package holds (check/CMakeLists.txt).
package_file(package_plugin opakzb $<TARGET_FILE:opakzb> ${RELEASE_FOLDER}/opakzb.dll)
package_file(package_check_program sprawdz $<TARGET_FILE:sprawdz> ${RELEASE_FOLDER}/sprawdz.exe)
set(package_plugin $<TARGET_GENEX_EVAL:package_plugin,$<TARGET_PROPERTY:package_plugin,PACKAGE_FILE>>)
set(package_check_program
    $<TARGET_GENEX_EVAL:package_check_program,$<TARGET_PROPERTY:package_check_program,PACKAGE_FILE>>)

add_custom_target(release
    COMMAND ${PYTHON_PROGRAM} ${PROJECT_SOURCE_DIR}/generators/release_package.py
            --name ${RELEASE_NAME}
            --dll ${package_plugin}
            --check-program ${package_check_program}
            --notepad-text ${RELEASE_FOLDER}/CZYTAJ.txt
            --page ${RELEASE_FOLDER}/instrukcja.html
            --source ${PROJECT_SOURCE_DIR}
            --time=${RELEASE_TIME}
            --output ${RELEASE_ZIP}
    COMMAND ${CMAKE_COMMAND} -DRUN=${CMAKE_BINARY_DIR}/wine-run -DZIP=${RELEASE_ZIP} -DNAME=${RELEASE_NAME}
            -DWORK=${CMAKE_BINARY_DIR}/release_check -P ${PROJECT_SOURCE_DIR}/check/release_check.cmake
    DEPENDS package_plugin ${package_plugin} package_check_program ${package_check_program}
            package_documents ${RELEASE_DOCUMENTS}
            ${PROJECT_SOURCE_DIR}/generators/release_package.py
    BYPRODUCTS ${RELEASE_ZIP}
    COMMENT "Making the release package ${RELEASE_NAME}.zip"
    VERBATIM)
