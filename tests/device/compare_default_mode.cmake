# Runs the default mode file generator and compares its output with the committed file.
execute_process(COMMAND ${GENERATOR} ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "generator failed: ${rc}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${COMMITTED} RESULT_VARIABLE diff)
if(NOT diff EQUAL 0)
  message(FATAL_ERROR "res/tr/Default_HLPF_data.dat is out of date: run mkdefaultmode res/tr/Default_HLPF_data.dat")
endif()
