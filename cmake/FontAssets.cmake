# The launcher's fonts, staged at build time into build/assets/fonts/ from
# the Debian font packages this machine has. A font whose source is missing
# is skipped; the launcher then falls back to its built-in font or goes
# without that merged font.
# The Japanese subset is cut by fontTools' subsetter (python3-fonttools).
find_package(Python3 QUIET COMPONENTS Interpreter)
set(LAUNCHER_FONT_DIR ${CMAKE_BINARY_DIR}/assets/fonts)
add_custom_target(launcher_font_assets ALL
  COMMAND ${CMAKE_COMMAND} -DOUT=${LAUNCHER_FONT_DIR} -DPYTHON=${Python3_EXECUTABLE}
          -P ${CMAKE_SOURCE_DIR}/cmake/StageFonts.cmake
  COMMENT "Staging the launcher fonts"
  VERBATIM)
