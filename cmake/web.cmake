# The browser edition's program: one .js and one .wasm holding the examples (embedded, so the
# page's start waits for no third file). Waits for keys become yields to the browser
# (Asyncify); the end of a run leaves the module to the page, which can run main again in it
# (callMain); the folder lives in IndexedDB (IDBFS).
set_target_properties(grapheos PROPERTIES SUFFIX ".js")
# The probe below must be optimised as the program is: the list names the functions binaryen's
# optimiser leaves, and a function it kept in one build but inlined in the other would go
# uninstrumented.
set(GRAPHEOS_WEB_LINK_OPTIONS
  -O2
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sMODULARIZE=1 -sEXPORT_NAME=createGrapheos
  -sEXIT_RUNTIME=1
  -sENVIRONMENT=web
  -sINITIAL_MEMORY=16777216 -sALLOW_MEMORY_GROWTH=1
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=FS,callMain
  --embed-file ${CMAKE_SOURCE_DIR}/examples@/examples)

# Asyncify instruments only the functions that can be on the stack during a wait (on its own
# it takes every indirect call to reach everything: a .wasm a fifth larger in gzip). They are
# found by cmake/asyncify_only.py in the probe: the same program linked the same way but with
# its function names and left uninstrumented but for main (a list must name some function).
add_executable(grapheos_probe src/program/main.cpp)
target_link_libraries(grapheos_probe PRIVATE grapheos_core)
set_target_properties(grapheos_probe PROPERTIES SUFFIX ".js")
target_link_options(grapheos_probe PRIVATE ${GRAPHEOS_WEB_LINK_OPTIONS}
  --profiling-funcs -sASYNCIFY_ONLY=[main])
find_package(Python3 REQUIRED COMPONENTS Interpreter)
# binaryen reads the list itself (emscripten would read '.' in a name as a space); the
# response file names it relative to the folder the link runs in, for the same reason.
set(asyncify_list ${CMAKE_CURRENT_BINARY_DIR}/asyncify-only)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/asyncify-only.rsp "@asyncify-only\n")
add_custom_command(
  OUTPUT ${asyncify_list}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/asyncify_only.py
          $<TARGET_FILE_DIR:grapheos_probe>/grapheos_probe.wasm ${asyncify_list}
  DEPENDS grapheos_probe ${CMAKE_SOURCE_DIR}/cmake/asyncify_only.py
  COMMENT "Finding the functions that can wait")
add_custom_target(grapheos_asyncify_list DEPENDS ${asyncify_list})
add_dependencies(grapheos grapheos_asyncify_list)
set_property(TARGET grapheos APPEND PROPERTY LINK_DEPENDS ${asyncify_list})

target_link_options(grapheos PRIVATE ${GRAPHEOS_WEB_LINK_OPTIONS}
  -sASYNCIFY_ONLY=@${CMAKE_CURRENT_BINARY_DIR}/asyncify-only.rsp)
