# Building disc images with tools/mkdisc.

# cdi_make_disc(<name> [FILES src[=path]...] [MODULES src[=path]...] [AUDIO src[=path]...]
#               [ISO image] [VOLUME id] [APPLICATION path] [AUDIO_CHANNEL n] [AUDIO_STRIDE n]
#               [BIN_ONLY] [DEPENDS target-or-file...])
# Writes <name>.cue and <name>.bin (only <name>.bin with BIN_ONLY) into the
# current binary folder. FILES are Form-1 data files, MODULES OS-9 modules
# (their header parity and CRC are written), AUDIO 16-bit PCM WAV files or
# "tone:HZ:MS[:CHANNELS[:RATE]]=path" tones, encoded as XA ADPCM Form-2
# sectors. A relative src is taken from the current source folder; "=path"
# places the item on the disc (default: the source's file name at the root).
# ISO wraps an ISO 9660 image sector by sector instead. Sets <name>_CUE and
# <name>_BIN in the caller's scope; the target <name>_disc builds the image.
function(cdi_make_disc name)
  cmake_parse_arguments(D "BIN_ONLY" "ISO;VOLUME;APPLICATION;AUDIO_CHANNEL;AUDIO_STRIDE"
                        "FILES;MODULES;AUDIO;DEPENDS" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${name})
  set(args)
  set(deps mkdisc ${D_DEPENDS})
  if(D_VOLUME)
    list(APPEND args --volume ${D_VOLUME})
  endif()
  if(D_APPLICATION)
    list(APPEND args --application ${D_APPLICATION})
  endif()
  if(DEFINED D_AUDIO_CHANNEL)
    list(APPEND args --audio-channel ${D_AUDIO_CHANNEL})
  endif()
  if(DEFINED D_AUDIO_STRIDE)
    list(APPEND args --audio-stride ${D_AUDIO_STRIDE})
  endif()
  foreach(kind FILES MODULES AUDIO)
    string(TOLOWER ${kind} flag)
    if(flag STREQUAL "files")
      set(flag file)
    elseif(flag STREQUAL "modules")
      set(flag module)
    endif()
    foreach(item ${D_${kind}})
      # Split at the last '=', as mkdisc does.
      if(item MATCHES "^(.*)(=[^=]*)$")
        set(src "${CMAKE_MATCH_1}")
        set(dest "${CMAKE_MATCH_2}")
      else()
        set(src "${item}")
        set(dest "")
      endif()
      if(NOT src MATCHES "^tone:")
        get_filename_component(src "${src}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        list(APPEND deps "${src}")
      endif()
      list(APPEND args --${flag} "${src}${dest}")
    endforeach()
  endforeach()
  if(D_ISO)
    get_filename_component(iso "${D_ISO}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND args --iso ${iso})
    list(APPEND deps ${iso})
  endif()
  if(D_BIN_ONLY)
    set(outputs ${out}.bin)
    set(target_file ${out}.bin)
  else()
    set(outputs ${out}.cue ${out}.bin)
    set(target_file ${out}.cue)
  endif()
  add_custom_command(OUTPUT ${outputs}
    COMMAND mkdisc -o ${target_file} ${args}
    DEPENDS ${deps}
    COMMENT "Building disc image ${name}"
    VERBATIM)
  add_custom_target(${name}_disc ALL DEPENDS ${outputs})
  set(${name}_CUE ${out}.cue PARENT_SCOPE)
  set(${name}_BIN ${out}.bin PARENT_SCOPE)
endfunction()
