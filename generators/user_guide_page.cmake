# Writes the user guide as the one web page of the release package: the
# Markdown guide through cmark-gfm (with GFM tables), inside a page that holds
# its own print style and needs no other file, and with a picture of the sample
# printout where the guide has its OBRAZ WYDRUKU mark. The picture is drawn from
# what the stand-in host prints now, so it shows what the DLL prints.
#   cmake -DGUIDE=docs/instrukcja.md -DCMARK=cmark-gfm -DRUN=<wine wrapper>
#         -DHOST=veltra_host.exe -DPLUGIN=opakzb.dll -DDOCUMENT=examples/faktura.txt
#         -DSETTINGS=<scratch file> -DOUTPUT=instrukcja.html -P this file
# The page is UTF-8 with LF line ends; the package step gives it its mark and
# CRLF, as every text file of the package.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/standin_output.cmake)

foreach(input GUIDE OUTPUT)
    if(NOT ${input})
        message(FATAL_ERROR "user_guide_page.cmake needs ${input}")
    endif()
endforeach()
if(NOT CMARK)
    message(FATAL_ERROR "the user guide page needs cmark-gfm (scripts/setup.sh installs it)")
endif()

# Bytes of UTF-8: continuation bytes, and every byte of a multi-byte letter.
string(ASCII 128 byte_80)
string(ASCII 191 byte_BF)
string(ASCII 255 byte_FF)
string(ASCII 1 byte_01)
string(ASCII 31 byte_1F)
string(ASCII 127 byte_7F)

# The number of characters (not bytes) of UTF-8 text.
function(character_count variable text)
    string(REGEX REPLACE "[${byte_80}-${byte_BF}]" "" lead_bytes "${text}")
    string(LENGTH "${lead_bytes}" count)
    set(${variable} ${count} PARENT_SCOPE)
endfunction()

# Text as it stands in HTML and SVG content, where a printout line goes as it
# is: nothing in it may open markup or an entity.
function(escape_markup variable text)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# ---------------------------------------------------------------- the guide

file(READ "${GUIDE}" guide)
string(REPLACE "\r\n" "\n" guide "${guide}")
string(REGEX MATCHALL "\n<!-- OBRAZ WYDRUKU[^\n]*-->\n" marks "\n${guide}")
list(LENGTH marks mark_count)
if(NOT mark_count EQUAL 1)
    message(FATAL_ERROR "${GUIDE}: needs one line '<!-- OBRAZ WYDRUKU ... -->' where the "
                        "printout's picture goes, has ${mark_count}")
endif()
# The mark becomes a paragraph of its own that the converter passes through,
# so that raw HTML stays off in the guide: whatever else the guide holds, the
# converter's safe mode keeps scripts and dangerous links out of the page.
set(picture_slot "XOBRAZWYDRUKUX")
string(REGEX REPLACE "\n<!-- OBRAZ WYDRUKU[^\n]*-->\n" "\n\n${picture_slot}\n\n" guide "\n${guide}")
get_filename_component(work_dir "${OUTPUT}" DIRECTORY)
set(converter_input "${OUTPUT}.md")
file(WRITE "${converter_input}" "${guide}")
execute_process(COMMAND ${CMARK} --extension table --validate-utf8 --to html "${converter_input}"
    OUTPUT_VARIABLE body ERROR_VARIABLE error RESULT_VARIABLE result)
file(REMOVE "${converter_input}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmark-gfm could not convert ${GUIDE}: ${error}")
endif()
string(FIND "${body}" "<p>${picture_slot}</p>" slot_at)
if(slot_at EQUAL -1)
    message(FATAL_ERROR "${GUIDE}: the OBRAZ WYDRUKU mark must stand between paragraphs")
endif()

# Heading anchors. The guide's links to its sections are written as the
# Markdown viewers name headings (lower case, punctuation dropped, spaces as
# hyphens, a repeat numbered); the converter gives headings no names. Each
# heading gets a plain-ASCII id, which old browsers also find, and each link
# to it is rewritten to that id.
set(upper_to_lower Ą ą Ć ć Ę ę Ł ł Ń ń Ó ó Ś ś Ź ź Ż ż)
set(polish_to_ascii ą a ć c ę e ł l ń n ó o ś s ź z ż z)
set(page_body "")
set(rest "${body}")
set(slugs "")
set(ids "")
set(page_title "")
while(rest MATCHES "<h[1-6]>")
    string(REGEX MATCH "<h[1-6]>" open_tag "${rest}")
    string(FIND "${rest}" "${open_tag}" at)
    string(SUBSTRING "${rest}" 0 ${at} before)
    math(EXPR inner_at "${at} + 4")
    string(SUBSTRING "${rest}" ${inner_at} -1 rest)
    string(FIND "${rest}" "</h" inner_end)
    string(SUBSTRING "${rest}" 0 ${inner_end} inner)

    string(REGEX REPLACE "<[^>]*>" "" text "${inner}")
    if(open_tag STREQUAL "<h1>" AND page_title STREQUAL "")
        set(page_title "${text}")
    endif()
    string(REGEX REPLACE "&[#a-zA-Z0-9]+;" "" slug "${text}") # & < > " ' are punctuation
    string(TOLOWER "${slug}" slug)
    set(pairs ${upper_to_lower})
    while(pairs)
        list(POP_FRONT pairs upper lower)
        string(REPLACE "${upper}" "${lower}" slug "${slug}")
    endwhile()
    foreach(mark „ ” “ ‘ ’ « » — – …)
        string(REPLACE "${mark}" "" slug "${slug}")
    endforeach()
    string(REGEX REPLACE "[^a-z0-9 _${byte_80}-${byte_FF}-]" "" slug "${slug}")
    string(REPLACE " " "-" slug "${slug}")
    set(base "${slug}")
    set(repeat 0)
    while("${slug}" IN_LIST slugs)
        math(EXPR repeat "${repeat} + 1")
        set(slug "${base}-${repeat}")
    endwhile()
    list(APPEND slugs "${slug}")

    set(id "${slug}")
    set(pairs ${polish_to_ascii})
    while(pairs)
        list(POP_FRONT pairs letter plain)
        string(REPLACE "${letter}" "${plain}" id "${id}")
    endwhile()
    string(REGEX REPLACE "[${byte_80}-${byte_FF}]" "" id "${id}")
    if(id STREQUAL "")
        set(id "r")
    endif()
    set(base "${id}")
    set(repeat 0)
    while("${id}" IN_LIST ids)
        math(EXPR repeat "${repeat} + 1")
        set(id "${base}-${repeat}")
    endwhile()
    list(APPEND ids "${id}")

    string(REPLACE ">" " id=\"${id}\">" named_tag "${open_tag}")
    string(APPEND page_body "${before}${named_tag}")
endwhile()
string(APPEND page_body "${rest}")

# The links: the converter writes a link's target percent-encoded.
string(REGEX MATCHALL "href=\"#[^\"]*\"" links "${page_body}")
list(REMOVE_DUPLICATES links)
foreach(link IN LISTS links)
    string(REGEX REPLACE "^href=\"#(.*)\"$" "\\1" target "${link}")
    while(target MATCHES "%([0-9A-Fa-f][0-9A-Fa-f])")
        set(code "${CMAKE_MATCH_1}")
        math(EXPR value "0x${code}")
        string(ASCII ${value} character)
        string(REPLACE "%${code}" "${character}" target "${target}")
    endwhile()
    list(FIND slugs "${target}" index)
    if(NOT index EQUAL -1)
        list(GET ids ${index} id)
        string(REPLACE "${link}" "href=\"#${id}\"" page_body "${page_body}")
    endif()
endforeach()

# ---------------------------------------------------------- the printout

standin_output(printed)
set(line_count 0)
set(rest "${printed}")
while(NOT rest STREQUAL "")
    string(FIND "${rest}" "\n" end)
    if(end EQUAL -1)
        set(line "${rest}")
        set(rest "")
    else()
        string(SUBSTRING "${rest}" 0 ${end} line)
        math(EXPR end "${end} + 1")
        string(SUBSTRING "${rest}" ${end} -1 rest)
    endif()
    set(output_${line_count} "${line}")
    math(EXPR line_count "${line_count} + 1")
endwhile()

# The printout is the paragraph of the output that ends with the template's
# "Uwagi:" line; above it its title, the rule, the column headers and the rows.
set(footer -1)
math(EXPR last_line "${line_count} - 1")
foreach(n RANGE ${last_line})
    if(output_${n} MATCHES "^Uwagi:" AND footer EQUAL -1)
        set(footer ${n})
    endif()
endforeach()
if(footer EQUAL -1)
    message(FATAL_ERROR "the stand-in's output has no line 'Uwagi:':\n${printed}")
endif()
set(first ${footer})
while(first GREATER 0)
    math(EXPR above "${first} - 1")
    if(output_${above} STREQUAL "")
        break()
    endif()
    set(first ${above})
endwhile()
set(last ${footer})
while(last LESS last_line)
    math(EXPR below "${last} + 1")
    if(output_${below} STREQUAL "")
        break()
    endif()
    set(last ${below})
endwhile()

# The column headers follow the first rule of '='; the quantity column is the
# last one, right-aligned, as wide as its header or its widest cell.
set(header -1)
foreach(n RANGE ${first} ${last})
    if(output_${n} MATCHES "^=+$" AND header EQUAL -1)
        math(EXPR header "${n} + 1")
    endif()
endforeach()
if(header EQUAL -1 OR header GREATER_EQUAL footer OR NOT output_${header} MATCHES "^(.* )[^ ]+$")
    message(FATAL_ERROR "the stand-in's printout has no column headers under a rule of '=':\n${printed}")
endif()
character_count(column_start "${CMAKE_MATCH_1}")
character_count(column_end "${output_${header}}")
set(last_row ${header})
math(EXPR first_row "${header} + 1")
math(EXPR before_footer "${footer} - 1")
if(first_row LESS_EQUAL before_footer)
    foreach(n RANGE ${first_row} ${before_footer})
        character_count(width "${output_${n}}")
        if(NOT output_${n} MATCHES "^[-= ]*$" AND output_${n} MATCHES "^(.* )?[^ ]+$"
           AND width EQUAL column_end)
            character_count(start "${CMAKE_MATCH_1}")
            if(start LESS column_start)
                set(column_start ${start})
            endif()
            set(last_row ${n})
        endif()
    endforeach()
endif()

# The picture, in its own units: a character is 6 wide and 10 high, a line 13.
set(widest 0)
foreach(n RANGE ${first} ${last})
    if(output_${n} MATCHES "[${byte_01}-${byte_1F}${byte_7F}]")
        message(FATAL_ERROR "the stand-in's printout line '${output_${n}}' holds a control character")
    endif()
    character_count(width "${output_${n}}")
    if(width GREATER widest)
        set(widest ${width})
    endif()
endforeach()
set(pad 10)
set(char_width 6)
set(line_height 13)
set(label_space 130)
math(EXPR picture_width "2 * ${pad} + ${widest} * ${char_width} + 12 + ${label_space}")
math(EXPR picture_height "2 * ${pad} + (${last} - ${first} + 1) * ${line_height}")
# Shown a quarter larger: the printout's characters at 12.5 pixels.
# The frame's stroke stands half a unit either side of its edge: one unit
# less keeps its right and bottom sides inside the picture.
math(EXPR frame_width "${picture_width} - 1")
math(EXPR frame_height "${picture_height} - 1")
math(EXPR shown_width "${picture_width} * 5 / 4")
math(EXPR shown_height "${picture_height} * 5 / 4")
macro(line_top variable n)
    math(EXPR ${variable} "${pad} + (${n} - ${first}) * ${line_height}")
endmacro()

set(keep_spaces "xml:space=\"preserve\" style=\"white-space: pre\"")
set(lines_svg "")
set(lines_text "")
foreach(n RANGE ${first} ${last})
    line_top(top ${n})
    math(EXPR baseline "${top} + 10")
    character_count(width "${output_${n}}")
    math(EXPR length "${width} * ${char_width}")
    escape_markup(shown "${output_${n}}")
    # textLength holds each line to the grid of the marks in any monospaced font.
    # Every line keeps its own spaces: some browsers do not take that from the
    # enclosing group, and then collapse the runs and stretch what is left.
    if(width GREATER 0)
        string(APPEND lines_svg "<text ${keep_spaces} x=\"${pad}\" y=\"${baseline}\" textLength=\"${length}\" "
                                "lengthAdjust=\"spacing\">${shown}</text>\n")
    else()
        string(APPEND lines_svg "<text ${keep_spaces} x=\"${pad}\" y=\"${baseline}\"></text>\n")
    endif()
    string(APPEND lines_text "${shown}\n")
endforeach()

line_top(column_top ${header})
math(EXPR column_x "${pad} + ${column_start} * ${char_width} - 2")
math(EXPR column_right "${pad} + ${column_end} * ${char_width} + 2")
math(EXPR column_w "${column_right} - ${column_x}")
math(EXPR column_h "(${last_row} - ${header} + 1) * ${line_height} + 2")
math(EXPR column_y "${column_top} - 1")
math(EXPR label_x "${pad} + ${widest} * ${char_width} + 14")
math(EXPR pointer_y "${column_top} + 6")
math(EXPR label_y1 "${column_top} + 9")
math(EXPR label_y2 "${column_top} + 20")
line_top(footer_top ${footer})
character_count(footer_width "${output_${footer}}")
math(EXPR footer_x "${pad} - 2")
math(EXPR footer_w "${footer_width} * ${char_width} + 4")
math(EXPR footer_y "${footer_top} - 1")
math(EXPR footer_label_x "${pad} + ${footer_width} * ${char_width} + 10")
math(EXPR footer_label_y "${footer_top} + 9")

set(mark_style "fill=\"#fff0a0\" stroke=\"#b88a00\" stroke-width=\"1\"")
set(label_style "font-family=\"Arial, Helvetica, sans-serif\" font-size=\"9\" fill=\"#5c4000\"")
set(picture "<div class=\"rysunek\">
<svg width=\"${shown_width}\" height=\"${shown_height}\" viewBox=\"0 0 ${picture_width} ${picture_height}\" role=\"img\" aria-label=\"Przykładowa faktura wydrukowana z wtyczką\">
<rect x=\"0.5\" y=\"0.5\" width=\"${frame_width}\" height=\"${frame_height}\" fill=\"#ffffff\" stroke=\"#999999\"/>
<rect id=\"znacznik-rubryka\" x=\"${column_x}\" y=\"${column_y}\" width=\"${column_w}\" height=\"${column_h}\" ${mark_style}/>
<rect id=\"znacznik-uwagi\" x=\"${footer_x}\" y=\"${footer_y}\" width=\"${footer_w}\" height=\"15\" ${mark_style}/>
<line x1=\"${column_right}\" y1=\"${pointer_y}\" x2=\"${label_x}\" y2=\"${pointer_y}\" stroke=\"#b88a00\"/>
<g ${label_style}>
<text x=\"${label_x}\" y=\"${label_y1}\" dx=\"3\">ilość jednostek /</text>
<text x=\"${label_x}\" y=\"${label_y2}\" dx=\"3\">liczba opakowań zbiorczych</text>
<text x=\"${footer_label_x}\" y=\"${footer_label_y}\">suma opakowań dokumentu (pole uwagi1_40x1)</text>
</g>
<g id=\"wydruk\" font-family=\"'Courier New', Courier, monospace\" font-size=\"10\" fill=\"#000000\">
${lines_svg}</g>
</svg>
</div>
<pre class=\"kopia\">${lines_text}</pre>
<p class=\"podpis\">Przykładowa faktura wydrukowana z wtyczką. Zaznaczone są rubryka
ilości, w której każdy wiersz ma ilość i liczbę opakowań zbiorczych, oraz suma
opakowań dokumentu, którą wzór tego wydruku pokazuje po „Uwagi:” z pola
uwagi1_40x1.</p>")
string(REPLACE "<p>${picture_slot}</p>" "<div class=\"obraz\">\n${picture}\n</div>" page_body "${page_body}")

# ---------------------------------------------------------------- the page

# Plain CSS 2 that old browsers read too. Browsers before inline SVG (Internet
# Explorer 8 and older, which also read conditional comments) show the
# printout's text copy in place of the picture.
set(style [=[
@page { size: A4; margin: 15mm 15mm 18mm 15mm; }
body { font-family: Arial, Helvetica, sans-serif; font-size: 11pt; line-height: 1.4;
       color: #000000; background: #ffffff; margin: 1em auto; padding: 0 1em; max-width: 46em; }
h1 { font-size: 17pt; line-height: 1.2; }
h2 { font-size: 14pt; margin-top: 1.6em; border-bottom: 1px solid #999999; }
h3 { font-size: 12.5pt; margin-top: 1.4em; }
h4 { font-size: 11pt; margin-top: 1.2em; }
code, pre { font-family: "Courier New", Courier, monospace; font-size: 10pt; }
code { white-space: pre; }
pre { background: #f4f4f4; border: 1px solid #cccccc; padding: 0.4em 0.6em; white-space: pre-wrap; word-wrap: break-word; }
table { border-collapse: collapse; margin: 0.6em 0; }
th, td { border: 1px solid #999999; padding: 0.2em 0.5em; text-align: left; vertical-align: top; }
th { background: #eeeeee; }
blockquote { margin: 0.6em 0 0.6em 1em; padding-left: 0.8em; border-left: 3px solid #cccccc; }
.obraz { margin: 1em 0; }
.kopia { display: none; }
.podpis { font-size: 10pt; color: #333333; }
@media print {
  body { margin: 0; padding: 0; max-width: none; font-size: 10pt; }
  a { color: #000000; text-decoration: none; }
  h1, h2, h3, h4 { page-break-after: avoid; }
  pre, blockquote, tr, .obraz { page-break-inside: avoid; }
}
]=])
set(old_browser_style [=[
<!--[if lt IE 9]><style type="text/css">.rysunek { display: none; } .kopia { display: block; }</style><![endif]-->]=])

file(WRITE "${OUTPUT}" "<!DOCTYPE html>
<html lang=\"pl\">
<head>
<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">
<meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge\">
<title>${page_title}</title>
<style type=\"text/css\">${style}</style>
${old_browser_style}
</head>
<body>
${page_body}</body>
</html>
")
