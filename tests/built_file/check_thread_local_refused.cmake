# A thread_local cannot be linked into the plug-in: it needs the runtime's TLS
# support, whose TLS directory frame/no_tls_directory.cpp keeps out of the DLL.
# The probe links as a DLL on its own, with a TLS directory; with the guard
# beside it the link fails on the guard's symbol.
#   cmake -DCXX=clang++ -DFLAGS=<target and linker flags> -DPROBE=thread_local_probe.cpp
#         -DGUARD=no_tls_directory.cpp -DREADOBJ=llvm-readobj -DWORK=<folder> -P this file
cmake_minimum_required(VERSION 3.25)
separate_arguments(flags UNIX_COMMAND "${FLAGS}")
file(MAKE_DIRECTORY ${WORK})

execute_process(COMMAND ${CXX} ${flags} -shared -static -o ${WORK}/probe_alone.dll ${PROBE}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the probe does not link on its own, so the check proves nothing:\n${out}")
endif()
execute_process(COMMAND ${READOBJ} --file-headers ${WORK}/probe_alone.dll OUTPUT_VARIABLE headers)
if(headers MATCHES "TLSTableRVA: 0x0\n")
    message(FATAL_ERROR "the probe alone has no TLS directory, so the check proves nothing")
endif()

execute_process(COMMAND ${CXX} ${flags} -shared -static -o ${WORK}/probe_guarded.dll ${PROBE} ${GUARD}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(rc EQUAL 0)
    message(FATAL_ERROR "a thread_local linked beside the TLS guard")
endif()
if(NOT out MATCHES "duplicate symbol: ___dyn_tls_init_callback")
    message(FATAL_ERROR "the link failed, but not on the TLS guard:\n${out}")
endif()
