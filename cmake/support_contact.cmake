# The support contact (the cache string SUPPORT_CONTACT) as the texts name it,
# for each folder that makes a text of it, and for the test that configures
# the texts with a contact of its own (cmake -P, SUPPORT_CONTACT given by -D).
#
# support_contact_texts()
# Sets SUPPORT_TEXT and VERSION_COMPANY_NAME in the calling scope, from
# SUPPORT_CONTACT; stops the configure on a contact that no text can hold.
# SUPPORT_TEXT is whom a text sends the reader to, in the dative, to follow
# "Wyślij raport" or "zgłoś go" and to end the sentence: the contact as
# given, after "pomocy technicznej wtyczki: ", or without a contact the firm
# or person from whom the plug-in came. Every text takes this one phrase, so
# the contact reads the same in each.
#
# VERSION_COMPANY_NAME is the version resource's CompanyName line holding the
# contact, or nothing without one: a resource script's wide string, each
# character beyond ASCII as its UTF-16 code, so that no code page of the
# resource compiler can change it.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/windows_1250.cmake)

# A resource script's wide string holding text (UTF-8, of Windows-1250's
# characters only, which all lie below U+10000): a quote doubled, a backslash
# escaped, every other character beyond ASCII as \x and the four hex digits of
# its UTF-16 code.
function(resource_wide_string text out)
    string(HEX "${text}" hex)
    string(LENGTH "${hex}" digits)
    set(written "")
    set(at 0)
    while(at LESS digits)
        string(SUBSTRING "${hex}" ${at} 2 lead)
        math(EXPR lead "0x${lead}")
        if(lead LESS 0x80)
            set(length 1)
            set(code ${lead})
        elseif(lead LESS 0xE0)
            set(length 2)
            math(EXPR code "${lead} & 0x1F")
        else()
            set(length 3)
            math(EXPR code "${lead} & 0x0F")
        endif()
        set(follow 1)
        while(follow LESS length)
            math(EXPR position "${at} + ${follow} * 2")
            string(SUBSTRING "${hex}" ${position} 2 byte)
            math(EXPR code "(${code} << 6) | (0x${byte} & 0x3F)")
            math(EXPR follow "${follow} + 1")
        endwhile()
        math(EXPR at "${at} + ${length} * 2")
        if(code LESS 0x80)
            string(ASCII ${code} character)
            if(character STREQUAL "\"")
                set(character "\"\"")
            elseif(character STREQUAL "\\")
                set(character "\\\\")
            endif()
            string(APPEND written "${character}")
            continue()
        endif()
        math(EXPR unit "0x10000 + ${code}" OUTPUT_FORMAT HEXADECIMAL)
        string(SUBSTRING "${unit}" 3 4 unit)
        string(APPEND written "\\x${unit}")
    endwhile()
    set(${out} "L\"${written}\"" PARENT_SCOPE)
endfunction()

function(support_contact_texts)
    # The contact goes into Notepad's Windows-1250 and the check program's texts:
    # one line of ASCII and Polish letters, nothing that a window or a text file
    # would show otherwise. windows_1250() stops the build on a character that
    # Windows-1250 lacks.
    string(HEX "${SUPPORT_CONTACT}" contact_hex)
    string(STRIP "${SUPPORT_CONTACT}" contact_stripped)
    if(contact_hex MATCHES "^(..)*(0.|1.|7f)" OR NOT contact_stripped STREQUAL "${SUPPORT_CONTACT}")
        message(FATAL_ERROR "SUPPORT_CONTACT must be one line without control characters, "
                            "with no spaces at either end: \"${SUPPORT_CONTACT}\"")
    endif()
    windows_1250("${SUPPORT_CONTACT}" contact_checked)

    if("${SUPPORT_CONTACT}" STREQUAL "")
        set(SUPPORT_TEXT "firmie lub osobie, od której otrzymano wtyczkę" PARENT_SCOPE)
        set(VERSION_COMPANY_NAME "" PARENT_SCOPE)
    else()
        set(SUPPORT_TEXT "pomocy technicznej wtyczki: ${SUPPORT_CONTACT}" PARENT_SCOPE)
        resource_wide_string("${SUPPORT_CONTACT}" company_name)
        set(VERSION_COMPANY_NAME "VALUE \"CompanyName\",      ${company_name}" PARENT_SCOPE)
    endif()
endfunction()
