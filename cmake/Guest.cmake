# Turning a ROM into a guest: generate its code with tools/recomp, compile
# it, and optionally link a player binary or test harness with it.

# cdi_add_guest(<name>
#               SOURCE <file.s> [INCLUDES dir...] [DEPENDS file...]
#             | ROM <image> [SYMBOLS <nm list>]
#               [ENTRIES addr...] [PARTS n] [EXCLUDE_FROM_ALL] [NO_SYMBOLS]
#               [MODULES file...] [DISC <cue>] [MODULE_PARTS n]
#               [EXECUTABLE <target> SOURCES file... [LIBS lib...]])
#
# SOURCE assembles a 68000 program first (cdi_assemble_rom); ROM takes a given
# 512 KiB image. The generator starts from the image's reset PC, the text
# symbols and the ENTRIES (hex, e.g. 0x400100: handlers reached only through
# tables) and writes <name>_tables.cpp and PARTS sources (default 1; a full
# ROM compiles faster in parallel as 16) into ${CMAKE_CURRENT_BINARY_DIR}/<name>_gen.
# They become the OBJECT library <name>_guest, for cdi_add_gtest(... GUEST
# <name>_guest) or an executable; EXECUTABLE links one from SOURCES.
# MODULES (OS-9 module image files) and DISC (the modules found on a disc
# image) add generated module code, numbered in that order, in MODULE_PARTS
# sources <name>_modules_partNN.cpp (default 1), and its manifest. DEPENDS
# (files or targets) also orders the generation, e.g. after the disc's build.
# EXCLUDE_FROM_ALL leaves the guest out of the default build. NO_SYMBOLS
# generates from the image alone, as for a user's BIOS (the symbol list is
# still written for tests).
# Sets <name>_ROM, <name>_SYM (when there is one) and <name>_GEN_DIR in the
# caller's scope.
# Appends <prefix>00.cpp .. <prefix>NN.cpp (count files) to the list var,
# as the generator names its split sources.
function(cdi_guest_part_files var prefix count)
  set(files ${${var}})
  math(EXPR last "${count} - 1")
  foreach(p RANGE ${last})
    if(p LESS 10)
      set(p 0${p})
    endif()
    list(APPEND files ${prefix}${p}.cpp)
  endforeach()
  set(${var} ${files} PARENT_SCOPE)
endfunction()

function(cdi_add_guest name)
  cmake_parse_arguments(G "EXCLUDE_FROM_ALL;NO_SYMBOLS" "SOURCE;ROM;SYMBOLS;PARTS;EXECUTABLE;DISC;MODULE_PARTS"
                        "INCLUDES;DEPENDS;ENTRIES;SOURCES;LIBS;MODULES" ${ARGN})
  if(G_SOURCE AND G_ROM OR NOT G_SOURCE AND NOT G_ROM)
    message(FATAL_ERROR "cdi_add_guest(${name}): give exactly one of SOURCE or ROM")
  endif()
  if(G_SOURCE)
    cdi_assemble_rom(${name} SOURCE ${G_SOURCE} INCLUDES ${G_INCLUDES} DEPENDS ${G_DEPENDS})
    set(rom ${${name}_ROM})
    set(sym ${${name}_SYM})
  else()
    get_filename_component(rom ${G_ROM} ABSOLUTE)
    set(sym "")
    if(G_SYMBOLS)
      get_filename_component(sym ${G_SYMBOLS} ABSOLUTE)
    endif()
  endif()
  if(NOT G_PARTS)
    set(G_PARTS 1)
  endif()

  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${name}_gen)
  set(outs ${dir}/${name}_tables.cpp)
  cdi_guest_part_files(outs ${dir}/${name}_part ${G_PARTS})

  set(args --rom ${rom} --out ${dir} --name ${name} --parts ${G_PARTS})
  if(sym AND NOT G_NO_SYMBOLS)
    list(APPEND args --symbols ${sym})
  endif()
  foreach(e ${G_ENTRIES})
    list(APPEND args --entry ${e})
  endforeach()
  set(module_inputs)
  foreach(m ${G_MODULES})
    get_filename_component(m ${m} ABSOLUTE)
    list(APPEND args --module ${m})
    list(APPEND module_inputs ${m})
  endforeach()
  if(G_DISC)
    get_filename_component(disc ${G_DISC} ABSOLUTE)
    list(APPEND args --disc ${disc})
    list(APPEND module_inputs ${disc})
  endif()
  if(G_MODULES OR G_DISC)
    if(NOT G_MODULE_PARTS)
      set(G_MODULE_PARTS 1)
    endif()
    list(APPEND args --module-parts ${G_MODULE_PARTS})
    cdi_guest_part_files(outs ${dir}/${name}_modules_part ${G_MODULE_PARTS})
  endif()
  add_custom_command(
    OUTPUT ${outs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND cdi_recomp ${args}
    DEPENDS cdi_recomp ${rom} ${sym} ${module_inputs} ${G_DEPENDS}
    COMMENT "Generating guest code for ${name}"
    VERBATIM)

  add_library(${name}_guest OBJECT ${outs})
  target_include_directories(${name}_guest PRIVATE ${CMAKE_SOURCE_DIR})
  # Generated code is large and never stepped through line by line. Jump
  # threading would copy the instructions of a run (threading its fast flag),
  # so their effects, called once each, stay out of line. Points-to analysis
  # and straight-line vectorizing find nothing in it (guest registers and
  # memory are globals) and cost the compile of a large image.
  target_compile_options(${name}_guest PRIVATE ${CDI_WARNINGS} -g0 -fno-thread-jumps -fno-tree-pta -fno-tree-slp-vectorize)
  if(G_EXCLUDE_FROM_ALL)
    set_target_properties(${name}_guest PROPERTIES EXCLUDE_FROM_ALL TRUE)
    if(G_SOURCE)
      set_target_properties(${name}_rom PROPERTIES EXCLUDE_FROM_ALL TRUE)
    endif()
  endif()

  if(G_EXECUTABLE)
    add_executable(${G_EXECUTABLE} ${G_SOURCES} $<TARGET_OBJECTS:${name}_guest>)
    target_link_libraries(${G_EXECUTABLE} PRIVATE ${G_LIBS} cdi_core Threads::Threads)
    target_compile_options(${G_EXECUTABLE} PRIVATE ${CDI_WARNINGS})
  endif()

  set(${name}_ROM ${rom} PARENT_SCOPE)
  set(${name}_SYM ${sym} PARENT_SCOPE)
  set(${name}_GEN_DIR ${dir} PARENT_SCOPE)
endfunction()

# The player's guest: the demo title, or the user's own BIOS (-DCDI_BIOS=...,
# handler addresses in CDI_BIOS_ENTRIES) with the module code of the user's
# disc (-DCDI_DISC=...). Its code is cdi_player_guest.
set(CDI_BIOS_ENTRIES "" CACHE STRING "Extra code entry addresses of CDI_BIOS (hex, ;-separated)")
if(CDI_BIOS)
  set(disc_args)
  if(CDI_DISC)
    set(disc_args DISC ${CDI_DISC} MODULE_PARTS 8)
  endif()
  cdi_add_guest(cdi_player ROM ${CDI_BIOS} ENTRIES ${CDI_BIOS_ENTRIES} PARTS 16 ${disc_args})
else()
  # demo/CMakeLists.txt builds the demo's program module and the disc that
  # carries it. The ROM embeds the same module image (it cannot read the disc
  # yet); the module's code is generated from the disc, as for a real title.
  set(CDI_DEMO_MODULE ${CMAKE_BINARY_DIR}/demo/demo_module.mod)
  set(CDI_DEMO_CUE ${CMAKE_BINARY_DIR}/demo/demo.cue)
  set(CDI_DEMO_LAYOUT ${CMAKE_BINARY_DIR}/demo/demo_disc.inc)
  # demo.s pulls in one demo_<device>.s file per device.
  file(GLOB demo_parts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/demo/demo_*.s)
  cdi_add_guest(cdi_player SOURCE ${CMAKE_SOURCE_DIR}/demo/demo.s INCLUDES ${CMAKE_BINARY_DIR}/demo
    DEPENDS ${CDI_DEMO_MODULE} demo_module_module demo_disc ${CDI_DEMO_LAYOUT} demo_layout ${demo_parts}
    DISC ${CDI_DEMO_CUE})
endif()
