# The release target: one zip holding the plug-in DLL, its guides and a
# SHA-256 checksum file, named for the version given to project().
#   cmake --build build --target release   ->   build/opakzb-<version>.zip

set(RELEASE_NAME opakzb-${PROJECT_VERSION})
set(RELEASE_ZIP ${CMAKE_BINARY_DIR}/${RELEASE_NAME}.zip)
set(RELEASE_README ${PROJECT_SOURCE_DIR}/README.md)
set(RELEASE_USER_GUIDE ${PROJECT_SOURCE_DIR}/docs/instrukcja.md)
find_program(ZIP_PROGRAM zip)

add_custom_command(
    OUTPUT ${RELEASE_ZIP}
    COMMAND ${CMAKE_COMMAND}
            -DNAME=${RELEASE_NAME}
            -DDLL=$<TARGET_FILE:opakzb>
            -DREADME=${RELEASE_README}
            -DUSER_GUIDE=${RELEASE_USER_GUIDE}
            -DZIP_PROGRAM=${ZIP_PROGRAM}
            -DOUTPUT=${RELEASE_ZIP}
            -P ${PROJECT_SOURCE_DIR}/cmake/release_package.cmake
    DEPENDS opakzb ${RELEASE_README} ${RELEASE_USER_GUIDE}
            ${PROJECT_SOURCE_DIR}/cmake/release_package.cmake
    COMMENT "Making the release package ${RELEASE_NAME}.zip"
    VERBATIM)
add_custom_target(release DEPENDS ${RELEASE_ZIP})
