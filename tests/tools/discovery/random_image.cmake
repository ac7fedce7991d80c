# The generator on a random image: exit 0 and its summary line.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${GENERATOR} --rom ${ROM} --out ${WORK} --name random --parts 2
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "generator exit ${rc}: ${out}${err}")
endif()
if(NOT out MATCHES "cdi_recomp: random: entries reset=[0-9]+ symbols=0 named=0 pointers=[0-9]+ tables=[0-9]+ modules=[0-9]+; [0-9]+ routines, [0-9]+ instructions, [0-9]+ of 524288 bytes of the code range covered")
  message(FATAL_ERROR "no summary line: ${out}")
endif()
message(STATUS "${out}")
