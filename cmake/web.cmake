# The browser edition: every source above the platform unchanged, the platform without the
# window, the child programs and libpng, and with the page's display from src/platform/web/.
set(GRAPHEOS_FONT_CPP "" CACHE FILEPATH "fonts.cpp written by the native fontgen")
if(NOT GRAPHEOS_FONT_CPP)
  message(FATAL_ERROR "Set GRAPHEOS_FONT_CPP to the fonts.cpp of a native build (scripts/web.sh does)")
endif()

file(GLOB WEB_PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp src/platform/web/*.cpp)
list(REMOVE_ITEM WEB_PLATFORM_SOURCES
  ${CMAKE_SOURCE_DIR}/src/platform/window_display.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/exec.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/shot.cpp)
file(GLOB_RECURSE WEB_CORE_SOURCES CONFIGURE_DEPENDS
  src/program/*.cpp src/command/*.cpp src/plane/*.cpp src/calculator/*.cpp src/dosutil/*.cpp)

add_executable(grapheos ${WEB_PLATFORM_SOURCES} ${WEB_CORE_SOURCES} ${GRAPHEOS_FONT_CPP})
target_include_directories(grapheos PRIVATE src)
target_compile_options(grapheos PRIVATE -O2)
# Waits for keys become yields to the browser (Asyncify); the run's end is a real exit, so the
# page sees its code and the exit report is flushed; the folder lives in IndexedDB.
target_link_options(grapheos PRIVATE
  -O2
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sMODULARIZE=1 -sEXPORT_NAME=createGrapheos
  -sEXIT_RUNTIME=1
  -sENVIRONMENT=web
  -sINITIAL_MEMORY=16777216 -sALLOW_MEMORY_GROWTH=1
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=FS
  --preload-file ${CMAKE_SOURCE_DIR}/examples@/examples)
set_target_properties(grapheos PROPERTIES SUFFIX ".js")
