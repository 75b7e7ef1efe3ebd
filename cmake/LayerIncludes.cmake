# The layers' include folders let a library see only its own layer and those
# below it; an include that climbs out of its folder with ".." (or names a
# path from the root) goes around them and reaches any folder of the
# repository. The build refuses such an include: before it compiles anything
# of the layers or the tools, it runs this script over their sources,
#   cmake -DROOT=<repository> -DFOLDERS=<folder>,<folder>,... -DSTAMP=<file> -P LayerIncludes.cmake
# which names every such include and fails, or else touches STAMP.
# tests/layers/BuildProbes.cmake includes it for velkaro_climbing_includes.

# Appends to the list Out each include of File that climbs out of its folder,
# as "<file>: <the include line>".
function(velkaro_climbing_includes file out)
  set(found ${${out}})
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "include[ \t]*[<\"]([^>\"]*)[>\"]" ignored "${line}")
    set(path "${CMAKE_MATCH_1}")
    if(path MATCHES "(^|/)\\.\\.(/|$)" OR path MATCHES "^/")
      string(STRIP "${line}" line)
      list(APPEND found "${file}: ${line}")
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  string(REPLACE "," ";" folders "${FOLDERS}")
  set(climbing "")
  foreach(folder IN LISTS folders)
    file(GLOB_RECURSE sources "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
    foreach(source IN LISTS sources)
      velkaro_climbing_includes("${source}" climbing)
    endforeach()
  endforeach()
  if(climbing)
    list(JOIN climbing "\n" lines)
    message(FATAL_ERROR "An include climbs out of its folder; include a header by its "
                        "layer's folder (\"toolbox/UIni.h\"), from its own layer or one "
                        "below:\n${lines}")
  endif()
  file(TOUCH "${STAMP}")
endif()
