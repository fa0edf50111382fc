# Writes the manual page dozuvoze(1) from what the tool says about itself:
# `dozuvoze --help`, the command list of `dozuvoze --commands`, and
# `dozuvoze COMMAND --help` for each command. A new command or option appears in
# the page without an edit here.
#
#   cmake -DTOOL=<dozuvoze> -DOUTPUT=<dozuvoze.1> -DVERSION=<x.y.z> -P manpage.cmake
#
# The help texts are those of QCommandLineParser: a usage line or two and a
# description, then sections ("Options:", "Arguments:", "Commands:") whose entries
# start with two spaces and a name, and whose longer indents continue the
# description before them.
cmake_minimum_required(VERSION 3.16)

foreach(required TOOL OUTPUT VERSION)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "manpage.cmake: -D${required}=... is required")
  endif()
endforeach()

# Help texts travel through CMake lists, which a semicolon would split: it
# stands in for them until the page is written.
string(ASCII 31 semicolon)

# The help is English whatever the builder's locale, and no display is needed.
set(ENV{LC_ALL} C)
unset(ENV{LANGUAGE})
set(ENV{QT_QPA_PLATFORM} offscreen)

function(run_tool out_var)
  execute_process(COMMAND "${TOOL}" ${ARGN}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    string(REPLACE ";" " " arguments "${ARGN}")
    message(FATAL_ERROR "manpage.cmake: 'dozuvoze ${arguments}' failed (${result}): ${error}")
  endif()
  set(${out_var} "${output}" PARENT_SCOPE)
endfunction()

# Text for roff: backslashes escaped, every dash of an option ("--search-path",
# "-o") a minus sign so that it can be copied, and no line taken for a request.
function(roff_text out_var text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REGEX MATCHALL "(^|[[ '\"(|])--?[A-Za-z][A-Za-z0-9-]*" options "${text}")
  list(REMOVE_DUPLICATES options)
  # Descending order puts --size-limit before --size, which would match inside it.
  list(SORT options ORDER DESCENDING)
  foreach(option IN LISTS options)
    string(REPLACE "-" "\\-" escaped "${option}")
    string(REPLACE "${option}" "${escaped}" text "${text}")
  endforeach()
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

# Splits a help text into its blocks (separated by blank lines), each a list of
# lines. Results: <prefix>_COUNT and <prefix>_<n> for n = 0 .. COUNT-1.
function(split_blocks prefix text)
  string(REPLACE ";" "${semicolon}" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(count 0)
  set(block "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ ]*$")
      if(block)
        set(${prefix}_${count} "${block}" PARENT_SCOPE)
        math(EXPR count "${count} + 1")
        set(block "")
      endif()
    else()
      list(APPEND block "${line}")
    endif()
  endforeach()
  if(block)
    set(${prefix}_${count} "${block}" PARENT_SCOPE)
    math(EXPR count "${count} + 1")
  endif()
  set(${prefix}_COUNT ${count} PARENT_SCOPE)
endfunction()

# One entry's names for roff: "-o, --output <OUT>" becomes the spellings in bold
# and the value in italics; arguments ("SLIDE") are set in italics.
function(entry_names out_var names style)
  set(value "")
  if(names MATCHES "^(.*) <(.*)>$")
    set(names "${CMAKE_MATCH_1}")
    roff_text(value "${CMAKE_MATCH_2}")
    set(value " \\fI${value}\\fR")
  endif()
  string(REPLACE ", " ";" spellings "${names}")
  set(marked "")
  foreach(spelling IN LISTS spellings)
    roff_text(spelling "${spelling}")
    list(APPEND marked "\\f${style}${spelling}\\fR")
  endforeach()
  list(JOIN marked ", " names)
  set(${out_var} "${names}${value}" PARENT_SCOPE)
endfunction()

# The entries of a section block ("Options:" and its lines) as .TP paragraphs,
# each description joined from its lines.
function(section_entries out_var block style)
  set(page "")
  set(entry "")
  set(description "")
  list(REMOVE_AT block 0)
  list(APPEND block "  ") # a last, empty entry flushes the one before it
  foreach(line IN LISTS block)
    if(line MATCHES "^  ([^ ].*)?$")
      set(next_entry "${CMAKE_MATCH_1}")
      if(NOT entry STREQUAL "")
        entry_names(names "${entry}" ${style})
        string(STRIP "${description}" description)
        roff_text(description "${description}")
        string(APPEND page ".TP\n${names}\n${description}\n")
      endif()
      set(entry "${next_entry}")
      set(description "")
      if(entry MATCHES "^(.*[^ ])   *([^ ].*)$")
        set(entry "${CMAKE_MATCH_1}")
        set(description "${CMAKE_MATCH_2}")
      endif()
    else()
      string(STRIP "${line}" line)
      string(APPEND description " ${line}")
    endif()
  endforeach()
  set(${out_var} "${page}" PARENT_SCOPE)
endfunction()

run_tool(top_help --help)
run_tool(command_list --commands)
string(REPLACE "\n" ";" commands "${command_list}")
list(FILTER commands EXCLUDE REGEX "^$")

split_blocks(top "${top_help}")
# First block: "Usage: dozuvoze COMMAND ..." and the one-line description.
list(GET top_0 1 tool_summary)
string(REGEX REPLACE "\\.$" "" tool_summary "${tool_summary}")
roff_text(tool_summary "${tool_summary}")

set(synopsis "")
set(command_sections "")
foreach(command IN LISTS commands)
  run_tool(help ${command} --help)
  split_blocks(cmd "${help}")
  set(usage "")
  set(description "")
  foreach(line IN LISTS cmd_0)
    if(line MATCHES "^(Usage: |       )dozuvoze (.*)$")
      roff_text(form "${CMAKE_MATCH_2}")
      string(APPEND usage ".br\n\\fBdozuvoze\\fR ${form}\n")
    else()
      if(description)
        string(APPEND description " ")
      endif()
      string(APPEND description "${line}")
    endif()
  endforeach()
  roff_text(description "${description}")
  string(APPEND synopsis "${usage}")
  string(REGEX REPLACE "^\\.br\n" "" usage "${usage}")
  string(APPEND command_sections ".SS ${command}\n.nf\n${usage}.fi\n.PP\n${description}\n")
  math(EXPR last "${cmd_COUNT} - 1")
  foreach(i RANGE 1 ${last})
    list(GET cmd_${i} 0 heading)
    if(heading MATCHES "^(.*):$")
      set(section_name "${CMAKE_MATCH_1}")
      set(style B)
      if(section_name STREQUAL "Arguments")
        set(style I)
      endif()
      section_entries(entries "${cmd_${i}}" ${style})
      string(APPEND command_sections ".PP\n${section_name}:\n.RS\n${entries}.RE\n")
    endif()
  endforeach()
endforeach()

# The rest of the tool's own help: its options and the closing paragraphs.
set(tool_options "")
set(tool_notes "")
math(EXPR last "${top_COUNT} - 1")
foreach(i RANGE 1 ${last})
  list(GET top_${i} 0 heading)
  if(heading STREQUAL "Options:")
    section_entries(tool_options "${top_${i}}" B)
  elseif(NOT heading MATCHES ":$")
    string(REPLACE ";" " " paragraph "${top_${i}}")
    roff_text(paragraph "${paragraph}")
    string(APPEND tool_notes ".PP\n${paragraph}\n")
  endif()
endforeach()

string(REGEX REPLACE "^\\.br\n" "" synopsis "${synopsis}")
string(CONCAT page
  ".\\\" Made from the tool's own help by tools/manpage.cmake; edit the help, not this file.\n"
  ".TH DOZUVOZE 1 \"\" \"dozuvoze ${VERSION}\" \"User Commands\"\n"
  ".nh\n"
  ".SH NAME\n"
  "dozuvoze \\- ${tool_summary}\n"
  ".SH SYNOPSIS\n"
  ".nf\n\\fBdozuvoze\\fR \\fICOMMAND\\fR [\\fIoptions\\fR] [\\fIarguments\\fR]\n.br\n${synopsis}.fi\n"
  ".SH DESCRIPTION\n"
  "${tool_summary}.\n"
  "${tool_notes}"
  ".SH OPTIONS\n"
  "${tool_options}"
  ".SH COMMANDS\n"
  "${command_sections}")
string(REPLACE "${semicolon}" ";" page "${page}")
file(WRITE "${OUTPUT}.tmp" "${page}")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
