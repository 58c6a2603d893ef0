# platform_checked_binary(<file> <link map>)
# Puts a binary on the list that BuiltFile.BinariesLoadOnOldWindowsAndThePentium
# holds to the rules of the plug-in's oldest systems: every binary in the
# release package and every part carried inside the check program. The file
# may be a generator expression ($<TARGET_FILE:...>); the map is the linker's
# (-Wl,-Map=...), which names the code at each address.
function(platform_checked_binary file map)
    set_property(GLOBAL APPEND PROPERTY PLATFORM_CHECKED_BINARIES "${file}|${map}")
endfunction()
