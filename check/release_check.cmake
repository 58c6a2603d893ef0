# The release package's own check, as the last step of making it: the zip
# unpacked afresh, its sprawdz.exe run as `sprawdz /raport` under Wine, and
# the package refused unless it exits 0, so that no package leaves the build
# that fails its own check.
#   cmake -DRUN=<wine wrapper> -DZIP=<package zip> -DNAME=<its folder>
#         -DWORK=<scratch folder> -P release_check.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(ARCHIVE_EXTRACT INPUT ${ZIP} DESTINATION ${WORK})
execute_process(
    COMMAND ${RUN} ${WORK}/${NAME}/sprawdz.exe /raport
    WORKING_DIRECTORY ${WORK}
    INPUT_FILE /dev/null
    OUTPUT_FILE ${WORK}/report.txt
    ERROR_FILE ${WORK}/error.txt
    RESULT_VARIABLE result
    TIMEOUT 600)
if(NOT result EQUAL 0)
    execute_process(COMMAND iconv -f CP1250 -t UTF-8 ${WORK}/report.txt OUTPUT_VARIABLE report)
    message(FATAL_ERROR "The package's own check ended with ${result} (0 is a working plug-in):\n${report}")
endif()
file(REMOVE_RECURSE ${WORK})
