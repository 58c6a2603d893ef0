# Checks that the guide's page in the unpacked package opens alone, offline,
# in any browser: it says its encoding, loads no other file (no script, style
# sheet, picture, frame or font from outside), runs no script, and every link
# leads to a heading of the page itself.
#   cmake -DPAGE=<unpacked>/instrukcja.html -P this file
cmake_minimum_required(VERSION 3.25)

set(failures "")
macro(fail text)
    string(APPEND failures "  ${text}\n")
endmacro()

file(READ "${PAGE}" page)
string(REPLACE "\r\n" "\n" page "${page}")
string(TOLOWER "${page}" lower)

string(FIND "${lower}" "<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\">" charset)
if(charset EQUAL -1)
    fail("no meta element naming the charset UTF-8")
endif()

foreach(named <script <link <img <image <iframe <frame <object <embed <applet <base <form
              <audio <video <source <use " src=" "url(" "@import" "javascript:" "xlink:href"
              "http:" "https:" "file:" "//")
    string(FIND "${lower}" "${named}" at)
    if(NOT at EQUAL -1)
        string(SUBSTRING "${page}" ${at} 60 context)
        fail("names something outside the page or runs a script: '${context}'")
    endif()
endforeach()
if(lower MATCHES "<[a-z][^>]* on[a-z]+=")
    fail("an element with a script attribute: '${CMAKE_MATCH_0}'")
endif()

string(REGEX MATCHALL "href=\"[^\"]*\"" links "${page}")
list(REMOVE_DUPLICATES links)
foreach(link IN LISTS links)
    if(NOT link MATCHES "^href=\"#([A-Za-z0-9_-]+)\"$")
        fail("a link that leaves the page or names no plain id: ${link}")
        continue()
    endif()
    string(REGEX MATCHALL " id=\"${CMAKE_MATCH_1}\"" targets "${page}")
    list(LENGTH targets count)
    if(NOT count EQUAL 1)
        fail("${link} leads to ${count} elements, not one")
    endif()
endforeach()

if(failures)
    message(FATAL_ERROR "${PAGE}:\n${failures}")
endif()
list(LENGTH links link_count)
message(STATUS "${PAGE}: self-contained; its ${link_count} links lead to its own headings")
