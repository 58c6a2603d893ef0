# The check program's identity made again when its plug-in's file changes,
# in an incremental build, where the plug-in is a copy:
#   cmake -DSOURCE=<project source> -DWORK=<scratch folder> -P check_follows_plugin.cmake
# Builds the identity header of follows_plugin/'s one check program, changes
# the plug-in, builds again, and holds the header to the plug-in's SHA-256
# each time.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
set(tree ${WORK}/source)
set(build ${WORK}/build)
set(plugin_source ${WORK}/plugin_source.bin)
set(document ${WORK}/CZYTAJ.txt)
file(MAKE_DIRECTORY ${tree})
file(COPY_FILE ${SOURCE}/tests/check/follows_plugin/CMakeLists.txt ${tree}/CMakeLists.txt)
file(CREATE_LINK ${SOURCE}/check ${tree}/check SYMBOLIC)
file(CREATE_LINK ${SOURCE}/cmake ${tree}/cmake SYMBOLIC)

function(run what)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out TIMEOUT 120)
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "${what} failed (${code}):\n${out}")
    endif()
endfunction()

function(identity_follows content)
    file(WRITE ${plugin_source} "${content}")
    run("the build" ${CMAKE_COMMAND} --build ${build} --target sprawdz_identity/check/package_identity.h)
    file(SHA256 ${plugin_source} wanted)
    file(READ ${build}/sprawdz_identity/check/package_identity.h header)
    if(NOT header MATCHES "{\"opakzb\\.dll\", \"${wanted}\"}")
        message(FATAL_ERROR "after the plug-in became '${content}', the check program's identity holds another "
                            "checksum than its SHA-256 ${wanted}:\n${header}")
    endif()
endfunction()

file(WRITE ${plugin_source} "the first plug-in")
file(WRITE ${document} "the package's text")
run("the configuration" ${CMAKE_COMMAND} -S ${tree} -B ${build} -G Ninja
    -DCMAKE_TOOLCHAIN_FILE=${SOURCE}/cmake/i686-w64-mingw32.cmake -DPLUGIN_SOURCE=${plugin_source}
    -DDOCUMENT=${document})
identity_follows("the first plug-in")
identity_follows("the second plug-in, built later")
