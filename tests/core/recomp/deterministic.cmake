# Runs the generator twice on one ROM into two folders and compares every
# file with cmp.
file(REMOVE_RECURSE ${WORK})
foreach(run a b)
  file(MAKE_DIRECTORY ${WORK}/${run})
  execute_process(COMMAND ${GENERATOR} --rom ${ROM} --symbols ${SYM} --entry 0x400100 --out ${WORK}/${run}
                          --name det --parts 3
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "generator failed: ${rc}")
  endif()
endforeach()
file(GLOB files RELATIVE ${WORK}/a ${WORK}/a/*)
list(LENGTH files n)
if(NOT n EQUAL 4)
  message(FATAL_ERROR "expected 4 generated files, found ${n}")
endif()
foreach(f ${files})
  execute_process(COMMAND cmp ${WORK}/a/${f} ${WORK}/b/${f} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${f} differs between two runs")
  endif()
endforeach()
message(STATUS "${n} generated files identical")
