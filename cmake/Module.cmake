# Building OS-9 module images with tools/mkmod.

# cdi_make_module(<name> CODE <bin> | SOURCE <file.s>
#                 [DATA <bin>] [MODNAME <text>] [OUTPUT <file>] [PLAIN_NAME]
#                 [EXEC off] [EXCPT off] [TYPE n] [LANG n] [ATTR n] [REVISION n]
#                 [EDITION n] [ACCESS n] [OWNER n] [MEM n] [STACK n] [DEPENDS ...])
# Writes the module image <name>.mod (or OUTPUT). CODE takes a raw code file;
# SOURCE assembles a 68000 program linked at the module offset of its code,
# so its symbols (listed in <name>.sym, "ADDR TYPE NAME") are module offsets.
# MODNAME defaults to <name>. Sets <name>_MODULE (and <name>_SYM for SOURCE)
# in the caller's scope; the target <name>_module builds them.
function(cdi_make_module name)
  set(numbers EXEC EXCPT TYPE LANG ATTR REVISION EDITION ACCESS OWNER MEM STACK)
  cmake_parse_arguments(M "PLAIN_NAME" "CODE;SOURCE;DATA;MODNAME;OUTPUT;${numbers}" "DEPENDS" ${ARGN})
  if(M_CODE AND M_SOURCE OR NOT M_CODE AND NOT M_SOURCE)
    message(FATAL_ERROR "cdi_make_module(${name}): give exactly one of CODE or SOURCE")
  endif()
  if(NOT M_MODNAME)
    set(M_MODNAME ${name})
  endif()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${name}.mod)
  if(M_OUTPUT)
    get_filename_component(out ${M_OUTPUT} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_BINARY_DIR})
  endif()

  set(args --name ${M_MODNAME} -o ${out})
  foreach(n ${numbers})
    if(DEFINED M_${n})
      string(TOLOWER ${n} flag)
      list(APPEND args --${flag} ${M_${n}})
    endif()
  endforeach()
  if(M_PLAIN_NAME)
    list(APPEND args --plain-name)
  endif()
  set(deps mkmod ${M_DEPENDS})
  if(M_DATA)
    get_filename_component(data ${M_DATA} ABSOLUTE)
    list(APPEND args --data ${data})
    list(APPEND deps ${data})
  endif()

  set(outputs ${out})
  set(commands)
  if(M_SOURCE)
    # Code follows the executable header (72 bytes) or, for data and
    # descriptor modules, the common header (48 bytes); as in mkmod_image.cpp.
    # ld -N places .data right after .text; ld reads -Ttext as hex.
    if(DEFINED M_TYPE AND NOT M_TYPE MATCHES "^[0-9]+$")
      message(FATAL_ERROR "cdi_make_module(${name}): TYPE must be decimal with SOURCE")
    endif()
    set(code_at 0x30)
    if(NOT DEFINED M_TYPE OR M_TYPE MATCHES "^(1|2|3|11|12|13|14)$")
      set(code_at 0x48)
    endif()
    get_filename_component(src ${M_SOURCE} ABSOLUTE)
    get_filename_component(srcdir ${src} DIRECTORY)
    set(obj ${CMAKE_CURRENT_BINARY_DIR}/${name}.mod.o)
    set(elf ${CMAKE_CURRENT_BINARY_DIR}/${name}.mod.elf)
    set(code ${CMAKE_CURRENT_BINARY_DIR}/${name}.code)
    set(sym ${CMAKE_CURRENT_BINARY_DIR}/${name}.sym)
    list(APPEND commands
      COMMAND ${M68K_AS} -m68000 --register-prefix-optional -I ${srcdir} -o ${obj} ${src}
      COMMAND ${M68K_LD} -N -Ttext=${code_at} --no-warn-rwx-segments -e ${code_at} -o ${elf} ${obj}
      COMMAND ${M68K_OBJCOPY} -O binary -j .text -j .data ${elf} ${code}
      COMMAND ${M68K_NM} -n ${elf} > ${sym})
    list(APPEND deps ${src})
    list(APPEND outputs ${sym})
    set(${name}_SYM ${sym} PARENT_SCOPE)
  else()
    get_filename_component(code ${M_CODE} ABSOLUTE)
    list(APPEND deps ${code})
  endif()

  add_custom_command(
    OUTPUT ${outputs}
    ${commands}
    COMMAND $<TARGET_FILE:mkmod> --code ${code} ${args}
    DEPENDS ${deps}
    COMMENT "Building OS-9 module ${M_MODNAME}"
    VERBATIM)
  add_custom_target(${name}_module ALL DEPENDS ${outputs})
  set(${name}_MODULE ${out} PARENT_SCOPE)
endfunction()
