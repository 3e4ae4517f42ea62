# Runs the core layering check (CHECK) on copies of the small tree FIXTURE below WORK: the tree as
# it is must pass, and each case below adds one file that must make the check fail with a line
# naming that file and its include.
function(run_check root result_var output_var)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} -P ${CHECK} RESULT_VARIABLE result
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${result_var} ${result} PARENT_SCOPE)
  set(${output_var} "${out}${err}" PARENT_SCOPE)
endfunction()

function(fresh_copy dir)
  file(REMOVE_RECURSE ${dir})
  file(COPY ${FIXTURE}/ DESTINATION ${dir})
endfunction()

fresh_copy(${WORK}/clean)
run_check(${WORK}/clean result output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The layered fixture tree fails the check:\n${output}")
endif()

# Each case: the file added | what it includes | the text the failure must show.
set(cases
    "base/Back.h|model/Record.h|base/Back.h: #include \"model/Record.h\" reaches from 'base' to 'model'"
    "model/Up.cpp|link/Engine.h|model/Up.cpp: #include \"link/Engine.h\" reaches from 'model' to 'link'"
    "net/Socket.h|Serial/Port.h|net/Socket.h: #include \"Serial/Port.h\" reaches from 'net' to 'Serial'"
    "model/Extra.h|extras/Tool.h|model/Extra.h: #include \"extras/Tool.h\" reaches folder 'extras'"
    "extras/Tool.h|base/Scale.h|extras/Tool.h: folder 'extras' is not in the declared layers")
set(index 0)
foreach(case ${cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 added)
  list(GET fields 1 included)
  list(GET fields 2 expected)
  math(EXPR index "${index} + 1")
  set(tree ${WORK}/case${index})
  fresh_copy(${tree})
  # The included file exists, so only where it stands can fail the include.
  if(NOT EXISTS ${tree}/${included})
    file(WRITE ${tree}/${included} "#pragma once\n")
  endif()
  file(WRITE ${tree}/${added} "#pragma once\n\n  #  include \"${included}\"\n")
  run_check(${tree} result output)
  if(result EQUAL 0)
    message(FATAL_ERROR "The check passes ${added} including \"${included}\"")
  endif()
  string(FIND "${output}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "The check fails ${added} without naming the include; it says:\n${output}")
  endif()
endforeach()
