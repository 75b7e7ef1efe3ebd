# The layers' include folders let a library see only its own layer and those
# below it; an include that climbs out of its folder with ".." (or names a
# path from the root) goes around them and reaches any folder of the
# repository. The build refuses such an include: before it compiles any
# source of the project, it runs this script over the folders of the sources,
#   cmake -DROOT=<repository> -DFOLDERS=<folder>,<folder>,...
#         -DSYSTEM=<folder>,<folder>,... -DSTAMP=<file> -P LayerIncludes.cmake
# which names every such include with what to include instead and fails, or
# else touches STAMP. SYSTEM holds the compiler's own include folders.
# tests/layers/BuildProbes.cmake includes it for velkaro_climbing_includes,
# and the top-level CMakeLists.txt for velkaro_checked_files.

# Every name of a C or C++ source or header: those g++ tells by their
# extension, and the usual ones of inline and template parts and of modules.
# The check reads each file so named, whatever kind a folder holds, so that a
# ".cc" source or a ".hpp" header is checked as a ".cpp" or a ".h" is.
set(velkaro_checked_names
    *.c *.cc *.cp *.cxx *.cpp *.CPP *.c++ *.C *.ixx *.cppm
    *.h *.hh *.H *.hp *.hxx *.hpp *.HPP *.h++ *.tcc *.inl *.ipp *.txx)

# Sets Out to every file under the folders Folders (a list) of Root whose
# name the check reads. Further arguments go to file(GLOB_RECURSE) before the
# patterns (CONFIGURE_DEPENDS).
function(velkaro_checked_files root folders out)
  set(patterns "")
  foreach(folder IN LISTS folders)
    foreach(name IN LISTS velkaro_checked_names)
      list(APPEND patterns "${root}/${folder}/${name}")
    endforeach()
  endforeach()
  file(GLOB_RECURSE files ${ARGN} ${patterns})
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Appends to the list Out each include of File that climbs out of its folder
# or starts at the root, as "<file>: <the include line> <what to include
# instead>". A header of the project is included by its layer's folder; a
# system header by its name below the innermost of the compiler's folders in
# System (a list) that holds it ("/usr/include/stdio.h" is <stdio.h>), or by
# its file name when none does.
function(velkaro_climbing_includes file system out)
  set(found ${${out}})
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "include[ \t]*[<\"]([^>\"]*)[>\"]" ignored "${line}")
    set(path "${CMAKE_MATCH_1}")
    string(STRIP "${line}" line)
    if(path MATCHES "^/")
      cmake_path(NORMAL_PATH path)
      set(name "")
      foreach(folder IN LISTS system)
        cmake_path(IS_PREFIX folder "${path}" NORMALIZE inside)
        if(inside)
          cmake_path(RELATIVE_PATH path BASE_DIRECTORY "${folder}" OUTPUT_VARIABLE below)
          string(LENGTH "${below}" length)
          string(LENGTH "${name}" shortest)
          if(name STREQUAL "" OR length LESS shortest)
            set(name "${below}")
          endif()
        endif()
      endforeach()
      if(name STREQUAL "")
        cmake_path(GET path FILENAME name)
      endif()
      string(CONCAT advice "starts at the root: include a system header by its name, <${name}>")
      list(APPEND found "${file}: ${line} ${advice}")
    elseif(path MATCHES "(^|/)\\.\\.(/|$)")
      string(CONCAT advice "climbs out of its folder: include a header by its layer's folder "
                           "(\"toolbox/UIni.h\"), from its own layer or one below")
      list(APPEND found "${file}: ${line} ${advice}")
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  string(REPLACE "," ";" folders "${FOLDERS}")
  string(REPLACE "," ";" system "${SYSTEM}")
  set(climbing "")
  velkaro_checked_files("${ROOT}" "${folders}" sources)
  foreach(source IN LISTS sources)
    velkaro_climbing_includes("${source}" "${system}" climbing)
  endforeach()
  if(climbing)
    # Indented, so that CMake prints each line whole instead of reflowing it.
    list(JOIN climbing "\n  " lines)
    message(FATAL_ERROR "An include goes around the layers' include folders:\n  ${lines}")
  endif()
  file(TOUCH "${STAMP}")
endif()
