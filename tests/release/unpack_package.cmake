# Unpacks the release zip into a fresh folder, as whoever installs it does,
# for the checks of what it holds:
#   cmake -DZIP=... -DWORK=<scratch folder> -P this file
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf "${ZIP}" WORKING_DIRECTORY "${WORK}"
    RESULT_VARIABLE result ERROR_VARIABLE error)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${ZIP} does not unpack: ${error}")
endif()
