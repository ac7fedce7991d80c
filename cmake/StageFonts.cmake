# cmake -DOUT=DIR [-DPYTHON=python3] -P StageFonts.cmake
# Copies (or cuts) each launcher font from the first source present. Prints
# what each name came from; a name without a source is left out.
file(MAKE_DIRECTORY ${OUT})

function(first_existing out)
  set(${out} "" PARENT_SCOPE)
  foreach(f ${ARGN})
    if(EXISTS ${f})
      set(${out} ${f} PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

function(stage name)
  first_existing(src ${ARGN})
  if(src)
    execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${OUT}/${name})
    message(STATUS "fonts: ${name} from ${src}")
  else()
    message(STATUS "fonts: ${name} left out (no source installed)")
  endif()
endfunction()

# The text font: Lato (fonts-lato), else DejaVu Sans.
stage(LatoLatin-Regular.ttf
  /usr/share/fonts/truetype/lato/Lato-Regular.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
stage(NotoSansSymbols2-Regular.ttf
  /usr/share/fonts/truetype/noto/NotoSansSymbols2-Regular.ttf)

# Japanese: a subset of Noto Sans CJK (face 0 is Japanese) or Droid Sans
# Fallback, cut to the kana, the full-width forms and the CJK ideographs.
first_existing(jp_src
  /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
  /usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf)
set(jp_out ${OUT}/NotoSansJP-Subset.ttf)
# The Debian interpreter has python3-fonttools even when another python3
# comes first on PATH.
set(subset_python "")
foreach(py /usr/bin/python3 ${PYTHON})
  if(NOT subset_python AND EXISTS ${py})
    execute_process(COMMAND ${py} -c "import fontTools.subset" RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
    if(rc EQUAL 0)
      set(subset_python ${py})
    endif()
  endif()
endforeach()
if(jp_src AND subset_python)
  if(NOT EXISTS ${jp_out} OR ${jp_src} IS_NEWER_THAN ${jp_out})
    execute_process(COMMAND ${subset_python} -m fontTools.subset ${jp_src} --font-number=0 --output-file=${jp_out}
                            --unicodes=U+0020-00FF,U+3000-30FF,U+31F0-31FF,U+4E00-9FAF,U+FF00-FFEF,U+FFFD
                            --layout-features=* --notdef-outline
                    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
    if(NOT rc EQUAL 0)
      file(REMOVE ${jp_out})
      message(STATUS "fonts: NotoSansJP-Subset.ttf left out (the subsetter failed on ${jp_src})")
      return()
    endif()
  endif()
  message(STATUS "fonts: NotoSansJP-Subset.ttf cut from ${jp_src}")
else()
  message(STATUS "fonts: NotoSansJP-Subset.ttf left out (no Japanese source font or no python3-fonttools)")
endif()
# OpenMoji-black-glyf.ttf is not staged: its glyphs all lie above U+FFFF,
# which the 16-bit glyph tables cannot hold.
