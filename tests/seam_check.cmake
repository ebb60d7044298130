# Fails when code above src/platform includes a header that reaches the machine: a display or
# terminal library, POSIX, the file system. Such headers sit in /usr/include and compile
# anywhere, so the build alone does not catch them. A platform header that the code above
# includes ("platform/crt.h") is part of the seam and is checked the same way.
#
#   cmake -DROOT=<folder holding src/> [-DEXPECT=<file>] -P seam_check.cmake
#
# Without EXPECT the check passes when nothing is found. With EXPECT it passes when the lines
# found are exactly the file's lines (the check's own test, over a small tree of bad includes).
#
# <filesystem> and <fstream> count as platform headers: files and folders are reached through
# dos::, whose names are case-insensitive and DOS-shaped. <iostream> and <cstdio> stay allowed
# for formatting and the standard streams.

get_filename_component(ROOT "${ROOT}" ABSOLUTE)
set(forbidden
  "^SDL" "^vterm" "^png" "^zlib" "^cairo" "^emscripten" "^X11/" "^GL/"
  "^unistd\\.h$" "^sys/" "^fcntl\\.h$" "^dirent\\.h$" "^signal\\.h$" "^csignal$" "^termios\\.h$"
  "^pty\\.h$" "^poll\\.h$" "^pwd\\.h$" "^dlfcn\\.h$" "^spawn\\.h$" "^utmp\\.h$"
  "^filesystem$" "^fstream$")

file(GLOB_RECURSE queue RELATIVE ${ROOT} ${ROOT}/src/*.cpp ${ROOT}/src/*.h)
list(FILTER queue EXCLUDE REGEX "^src/platform/")
set(seen ${queue})
set(found "")
while(queue)
  list(POP_FRONT queue file)
  file(STRINGS ${ROOT}/${file} all REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS all)
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      continue()
    endif()
    set(name ${CMAKE_MATCH_2})
    if(CMAKE_MATCH_1 STREQUAL "\"")
      if(name MATCHES "^platform/" AND EXISTS ${ROOT}/src/${name})
        list(FIND seen src/${name} at)
        if(at EQUAL -1)
          list(APPEND seen src/${name})
          list(APPEND queue src/${name})
        endif()
      endif()
      continue()
    endif()
    foreach(pattern IN LISTS forbidden)
      if(name MATCHES "${pattern}")
        list(APPEND found "${file}: <${name}>")
        break()
      endif()
    endforeach()
  endforeach()
endwhile()

list(SORT found)
if(DEFINED EXPECT)
  file(STRINGS ${EXPECT} expected)
  list(SORT expected)
  if(NOT found STREQUAL expected)
    list(JOIN found "\n  " f)
    list(JOIN expected "\n  " e)
    message(FATAL_ERROR "seam check found:\n  ${f}\nexpected:\n  ${e}")
  endif()
elseif(found)
  list(JOIN found "\n  " f)
  message(FATAL_ERROR "Platform headers included above src/platform "
                      "(reach them through gfx::, crt:: or dos::):\n  ${f}")
endif()
