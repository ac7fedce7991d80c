# Runs the generator in module mode on one ROM:
#   a, b  --module MODULE twice: every file identical (cmp);
#   c     --disc DISC (a data module, then the same module): identical to a;
#   d     --disc EMPTY_DISC: the empty manifest and an empty module source;
#   and --module on a file that is not a module: exit code 1 with a message.
file(REMOVE_RECURSE ${WORK})

function(generate run)
  file(MAKE_DIRECTORY ${WORK}/${run})
  execute_process(COMMAND ${GENERATOR} --rom ${ROM} --symbols ${SYM} --out ${WORK}/${run} --name mod
                          --module-parts 2 ${ARGN}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "generator failed (${rc}) for ${run}: ${out}${err}")
  endif()
  set(out_${run} "${out}" PARENT_SCOPE)
endfunction()

function(same a b)
  file(GLOB files RELATIVE ${WORK}/${a} ${WORK}/${a}/*)
  list(LENGTH files n)
  if(NOT n EQUAL 4)
    message(FATAL_ERROR "expected 4 generated files in ${a}, found ${n}: ${files}")
  endif()
  foreach(f ${files})
    # The disc's build data (its digest and sector count) names where the
    # modules came from; everything else must be byte for byte the same.
    file(READ ${WORK}/${a}/${f} text_a)
    file(READ ${WORK}/${b}/${f} text_b)
    string(REGEX REPLACE "extern const [^\n]*cdi_compiled_disc_[^\n]*\n" "" text_a "${text_a}")
    string(REGEX REPLACE "extern const [^\n]*cdi_compiled_disc_[^\n]*\n" "" text_b "${text_b}")
    if(NOT text_a STREQUAL text_b)
      message(FATAL_ERROR "${f} differs between ${a} and ${b}")
    endif()
  endforeach()
endfunction()

generate(a --module ${MODULE})
generate(b --module ${MODULE})
generate(c --disc ${DISC})
generate(d --disc ${EMPTY_DISC})
same(a b)
same(a c)
if(NOT out_c MATCHES "has no code to translate")
  message(FATAL_ERROR "the data module was not reported as skipped: ${out_c}")
endif()

file(READ ${WORK}/a/mod_tables.cpp tables)
if(NOT tables MATCHES "g_cdi_native_module_count = 1u;")
  message(FATAL_ERROR "module manifest missing from the tables")
endif()
file(READ ${WORK}/d/mod_tables.cpp tables)
if(NOT tables MATCHES "g_cdi_native_module_count = 0;")
  message(FATAL_ERROR "a disc without modules must give the empty manifest")
endif()
foreach(p 00 01)
  file(READ ${WORK}/d/mod_modules_part${p}.cpp part)
  if(part MATCHES "cdi_module_")
    message(FATAL_ERROR "module code generated for a disc without modules")
  endif()
endforeach()

execute_process(COMMAND ${GENERATOR} --rom ${ROM} --out ${WORK}/d --name bad --module ${NOT_MODULE}
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "no OS-9 module at offset 0")
  message(FATAL_ERROR "a file that is not a module must fail: ${rc} ${err}")
endif()
message(STATUS "module-mode outputs deterministic, disc and file inputs agree")
