# link_for_old_windows(<target>)
# The link options that every shipped binary needs to load on Windows 95 and
# NT 4, and to come out the same from the same sources:
# - marked for Windows 4.0, the version of Windows 95 and NT 4: the 9x
#   loaders refuse a module marked for a later Windows than their own, and
#   NT 4's LoadLibrary fails on a DLL whose subsystem version is above 4.00.
#   lld's default, 6.0, means Vista; it sets each of the two pairs on its own;
# - not marked terminal-server aware, which lld sets on programs by default:
#   DllCharacteristics then keeps only bits that every loader knows;
# - no link time in the header, so that two links give the same bytes;
# - the header's checksum filled in, as signing fills it in, so that a signed
#   file with its signature removed is the unsigned file byte for byte.
function(link_for_old_windows target)
    target_link_options(${target} PRIVATE
        -Wl,--major-os-version,4,--minor-os-version,0
        -Wl,--major-subsystem-version,4,--minor-subsystem-version,0
        -Wl,--no-insert-timestamp -Wl,--Xlink=-release)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
        target_link_options(${target} PRIVATE -Wl,--disable-tsaware)
    endif()
endfunction()
