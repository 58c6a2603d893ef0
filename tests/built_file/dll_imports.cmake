# read_dll_imports(<dll> <llvm-readobj> <prefix>)
# What a DLL imports, as llvm-readobj --coff-imports lists it: top-level
# "Import {" blocks are bound at load, "DelayImport {" blocks on first call;
# each names its module, then lists its symbols. Sets
#   <prefix>_STATIC_MODULES, <prefix>_DELAY_MODULES: the modules, as named;
#   <prefix>_STATIC_<module>, <prefix>_DELAY_<module>: each module's symbols,
#       by name, or as #<ordinal> for one imported by ordinal alone;
#   <prefix>_DELAY_ATTRIBUTES_<module>: the delay descriptor's attributes.
# Stops the script when llvm-readobj cannot read the DLL.
function(read_dll_imports dll readobj prefix)
    execute_process(COMMAND ${readobj} --coff-imports ${dll}
        OUTPUT_VARIABLE listing ERROR_VARIABLE error RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${dll}: llvm-readobj could not read the imports: ${error}")
    endif()
    string(REPLACE ";" "," listing "${listing}")
    string(REPLACE "\n" ";" lines "${listing}")
    set(kind "")
    set(modules_STATIC "")
    set(modules_DELAY "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^Import {")
            set(kind STATIC)
            set(module "")
        elseif(line MATCHES "^DelayImport {")
            set(kind DELAY)
            set(module "")
        elseif(line MATCHES "^  Name: (.+)$" AND kind)
            set(module "${CMAKE_MATCH_1}")
            list(APPEND modules_${kind} "${module}")
            set(symbols_${kind}_${module} "")
        elseif(line MATCHES "^  Attributes: (.*)$" AND kind STREQUAL DELAY)
            set(${prefix}_DELAY_ATTRIBUTES_${module} "${CMAKE_MATCH_1}" PARENT_SCOPE)
        elseif(line MATCHES "^ +Symbol: ([^ ]*) \\(([0-9]+)\\)" AND kind)
            if(CMAKE_MATCH_1 STREQUAL "")
                list(APPEND symbols_${kind}_${module} "#${CMAKE_MATCH_2}")
            else()
                list(APPEND symbols_${kind}_${module} "${CMAKE_MATCH_1}")
            endif()
        endif()
    endforeach()
    foreach(kind STATIC DELAY)
        set(${prefix}_${kind}_MODULES "${modules_${kind}}" PARENT_SCOPE)
        foreach(module IN LISTS modules_${kind})
            set(${prefix}_${kind}_${module} "${symbols_${kind}_${module}}" PARENT_SCOPE)
        endforeach()
    endforeach()
endfunction()
