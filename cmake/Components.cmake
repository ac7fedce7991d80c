# A static library made of every source file in one folder.
function(cdi_component name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  # A program's main() is linked into its executable, never into a library.
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${CDI_WARNINGS})
endfunction()

# Every direct subfolder of dir that has a CMakeLists.txt.
function(cdi_add_subfolders dir)
  file(GLOB lists CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(l ${lists})
    get_filename_component(d ${l} DIRECTORY)
    add_subdirectory(${d})
  endforeach()
endfunction()

# A GoogleTest executable registered with CTest. The player runtime links
# with the empty guest unless GUEST names another object library or NO_GUEST
# says the sources bring their own tables.
function(cdi_add_gtest name)
  cmake_parse_arguments(T "NO_GUEST" "GUEST;RESOURCE_LOCK" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(NOT T_NO_GUEST)
    if(NOT T_GUEST)
      set(T_GUEST cdi_guest_empty)
    endif()
    target_sources(${name} PRIVATE $<TARGET_OBJECTS:${T_GUEST}>)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} cdi_core GTest::gtest_main GTest::gmock Threads::Threads)
  target_compile_options(${name} PRIVATE ${CDI_WARNINGS})
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120)
  # Properties are set after discovery: lists (several labels, several
  # variables) do not survive being passed through the discovery script.
  set(props_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
  file(WRITE ${props_file} "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES"
    " LABELS \"${T_LABELS}\""
    " RESOURCE_LOCK \"${T_RESOURCE_LOCK}\""
    " ENVIRONMENT \"CDI_TESTDATA=${CDI_TESTDATA};CDI_BUILD_DIR=${CMAKE_BINARY_DIR}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${props_file})
endfunction()

# A Google Benchmark executable; run by hand or with ctest -L bench.
function(cdi_add_benchmark name)
  cmake_parse_arguments(B "" "GUEST" "SOURCES;LIBS" ${ARGN})
  if(NOT benchmark_FOUND)
    return()
  endif()
  add_executable(${name} ${B_SOURCES})
  if(NOT B_GUEST)
    set(B_GUEST cdi_guest_empty)
  endif()
  target_sources(${name} PRIVATE $<TARGET_OBJECTS:${B_GUEST}>)
  target_link_libraries(${name} PRIVATE ${B_LIBS} cdi_core benchmark::benchmark Threads::Threads)
  add_test(NAME ${name} COMMAND ${name} --benchmark_min_time=0.2)
  set_tests_properties(${name} PROPERTIES LABELS bench)
endfunction()

# A libFuzzer target (clang, with AddressSanitizer and UndefinedBehaviorSanitizer),
# only in a tree configured with -DCDI_FUZZ=ON. It is also a CTest test
# labelled fuzz that runs for CDI_FUZZ_SECONDS from the seeds in CORPUS; new
# inputs it finds go to a corpus folder in the build tree.
function(cdi_add_fuzzer name)
  cmake_parse_arguments(F "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  if(NOT CDI_FUZZ)
    return()
  endif()
  add_executable(${name} ${F_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${CDI_WARNINGS} -fsanitize=fuzzer,address,undefined
    -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  # A target linking the project's libraries gets the empty guest, as the
  # tests do.
  if(F_LIBS)
    target_sources(${name} PRIVATE $<TARGET_OBJECTS:cdi_guest_empty>)
    target_link_libraries(${name} PRIVATE ${F_LIBS} cdi_core Threads::Threads)
  endif()
  add_dependencies(fuzzers ${name})
  set(found ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
  file(MAKE_DIRECTORY ${found})
  add_test(NAME ${name} COMMAND ${name} -max_total_time=${CDI_FUZZ_SECONDS} -runs=${CDI_FUZZ_RUNS} -seed=1 -timeout=10 -rss_limit_mb=2048
    -print_final_stats=1 ${found} ${F_CORPUS})
  set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 600)
endfunction()
