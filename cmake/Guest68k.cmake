# Building 68000 guest programs with the GNU m68k toolchain.

find_program(M68K_AS m68k-linux-gnu-as REQUIRED)
find_program(M68K_LD m68k-linux-gnu-ld REQUIRED)
find_program(M68K_OBJCOPY m68k-linux-gnu-objcopy REQUIRED)
find_program(M68K_NM m68k-linux-gnu-nm REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(CDI_ROM_SIZE 524288)
set(CDI_IMAGE_TOOL ${CMAKE_SOURCE_DIR}/tools/image_range.py)

# cdi_assemble_rom(<name> SOURCE <file.s> [INCLUDES dir...])
# Assembles a 68000 program linked at $400000 into <name>.rom, padded to
# exactly 512 KiB, and lists its symbols in <name>.sym ("ADDR TYPE NAME").
# Sets <name>_ROM and <name>_SYM in the caller's scope; the target <name>_rom
# builds both.
function(cdi_assemble_rom name)
  cmake_parse_arguments(R "" "SOURCE" "INCLUDES;DEPENDS" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${name})
  get_filename_component(src ${R_SOURCE} ABSOLUTE)
  get_filename_component(srcdir ${src} DIRECTORY)
  set(incs -I ${srcdir})
  foreach(i ${R_INCLUDES})
    list(APPEND incs -I ${i})
  endforeach()
  add_custom_command(
    OUTPUT ${out}.rom ${out}.sym
    COMMAND ${M68K_AS} -m68000 --register-prefix-optional ${incs} -o ${out}.o ${src}
    COMMAND ${M68K_LD} -Ttext=0x400000 --no-warn-rwx-segments -e 0x400000 -o ${out}.elf ${out}.o
    COMMAND ${M68K_OBJCOPY} -O binary -j .text -j .data ${out}.elf ${out}.bin
    COMMAND ${Python3_EXECUTABLE} ${CDI_IMAGE_TOOL} --input ${out}.bin --output ${out}.rom --size ${CDI_ROM_SIZE}
    COMMAND ${M68K_NM} -n ${out}.elf > ${out}.sym
    DEPENDS ${src} ${CDI_IMAGE_TOOL} ${R_DEPENDS}
    COMMENT "Assembling 68000 program ${name}"
    VERBATIM)
  add_custom_target(${name}_rom ALL DEPENDS ${out}.rom ${out}.sym)
  set(${name}_ROM ${out}.rom PARENT_SCOPE)
  set(${name}_SYM ${out}.sym PARENT_SCOPE)
endfunction()

# cdi_image_range(<output> INPUT <file> [OFFSET n] [LENGTH n] [SIZE n])
# Writes bytes [OFFSET, OFFSET + LENGTH) of INPUT into OUTPUT, padded with
# zeros to SIZE when given. Adds a target <basename>_image.
function(cdi_image_range output)
  cmake_parse_arguments(I "" "INPUT;OFFSET;LENGTH;SIZE" "" ${ARGN})
  set(args --input ${I_INPUT} --output ${output})
  if(DEFINED I_OFFSET)
    list(APPEND args --offset ${I_OFFSET})
  endif()
  if(DEFINED I_LENGTH)
    list(APPEND args --length ${I_LENGTH})
  endif()
  if(DEFINED I_SIZE)
    list(APPEND args --size ${I_SIZE})
  endif()
  get_filename_component(base ${output} NAME_WE)
  add_custom_command(OUTPUT ${output}
    COMMAND ${Python3_EXECUTABLE} ${CDI_IMAGE_TOOL} ${args}
    DEPENDS ${I_INPUT} ${CDI_IMAGE_TOOL}
    COMMENT "Writing image ${base}"
    VERBATIM)
  add_custom_target(${base}_image ALL DEPENDS ${output})
endfunction()
