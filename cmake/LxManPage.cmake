# Writes a manual page from a program's own --help text, so the page cannot
# drift from the program. Run at build time:
#   cmake -DPROGRAM=bin/lx904p-cli -DTEMPLATE=dist/lx904p-cli.1 -DOUTPUT=out.1 [-DCOMMANDS=ON] -P LxManPage.cmake
# The template's line "@HELP@" is replaced by the help text; with COMMANDS the
# program is a command tool: its list of commands and then each command's
# `COMMAND --help`, with the options every command takes once at the end.
cmake_minimum_required(VERSION 3.20)

foreach(v PROGRAM TEMPLATE OUTPUT)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "LxManPage: ${v} is not set")
  endif()
endforeach()
get_filename_component(name "${PROGRAM}" NAME)

function(run_help out)
  # A program with windows needs a platform to print its help on.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${PROGRAM} ${ARGN} --help
                  OUTPUT_VARIABLE text ERROR_QUIET RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "LxManPage: ${name} ${ARGN} --help failed (${rc})")
  endif()
  # Qt's help names the program by the path it was started with.
  string(REPLACE "${PROGRAM}" "${name}" text "${text}")
  string(REGEX REPLACE "\n+$" "" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Text shown exactly as printed: roff's escape, control and quote characters
# are written as escapes, each line as it stands.
function(verbatim out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REPLACE "'" "\\(aq" text "${text}")
  string(REPLACE "`" "\\(ga" text "${text}")
  string(REPLACE "\n" "\n\\&" text "${text}")
  set(${out} ".nf\n\\&${text}\n.fi\n" PARENT_SCOPE)
endfunction()

run_help(top)
if(COMMANDS)
  set(body "")
  # The commands are the indented lines under "commands:", one per line.
  string(REGEX MATCH "commands:\n(  [^\n]*\n)+" list "${top}\n")
  string(REGEX MATCHALL "\n  [a-z][a-z-]*" names "${list}")
  verbatim(synopsis "${top}")
  string(APPEND body ".SH OVERVIEW\n${synopsis}.SH COMMANDS\n")
  set(common "")
  foreach(n IN LISTS names)
    string(STRIP "${n}" n)
    run_help(help ${n})
    string(FIND "${help}" "\n\nevery command also takes:" cut)
    if(cut GREATER -1)
      string(SUBSTRING "${help}" ${cut} -1 common)
      string(SUBSTRING "${help}" 0 ${cut} help)
    endif()
    verbatim(block "${help}")
    string(APPEND body ".SS ${n}\n${block}")
  endforeach()
  if(common)
    string(STRIP "${common}" common)
    verbatim(block "${common}")
    string(APPEND body ".SH OPTIONS OF EVERY COMMAND\n${block}")
  endif()
else()
  verbatim(body "${top}")
  set(body ".SH OPTIONS\n${body}")
endif()

file(READ "${TEMPLATE}" page)
string(FIND "${page}" "@HELP@\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "LxManPage: ${TEMPLATE} has no @HELP@ line")
endif()
string(REPLACE "@HELP@\n" "${body}" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
