# Every symbol the transports library leaves to its host must be one the
# program exports: else the library would not load in the real program.
# Usage: cmake -DNM=<nm> -DPROGRAM=<program> -DLIBRARY=<library> -P check_exports.cmake

# The names nm lists for a file, less weak references (they may stay
# unresolved) and versioned ones (they come from system libraries).
function(symbol_names out)
  execute_process(COMMAND ${NM} ${ARGN} OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "nm ${ARGN} failed")
  endif()
  string(REGEX MATCHALL "[^\n]+" lines "${listing}")
  set(names "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^ +w " OR line MATCHES "@")
      continue()
    endif()
    string(REGEX REPLACE "^.* " "" name "${line}")
    list(APPEND names "${name}")
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

symbol_names(wanted -D --undefined-only ${LIBRARY})
symbol_names(exported -D --defined-only ${PROGRAM})
# What the program itself defines: the rest (the C library, a sanitizer's
# runtime) comes from elsewhere.
symbol_names(own --defined-only ${PROGRAM})

set(missing "")
set(count 0)
foreach(name IN LISTS wanted)
  list(FIND own "${name}" ours)
  if(ours EQUAL -1)
    continue()
  endif()
  math(EXPR count "${count} + 1")
  list(FIND exported "${name}" at)
  if(at EQUAL -1)
    list(APPEND missing "${name}")
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${LIBRARY} takes nothing from its host: the check would pass on nothing")
endif()
if(missing)
  message(FATAL_ERROR "not exported by the program: ${missing}")
endif()
message(STATUS "${count} symbols of the host, all exported")
