# The browser edition's program: one .js and one .wasm holding the examples (embedded, so the
# page's start waits for no third file). Waits for
# keys become yields to the browser (Asyncify); the end of a run is a real exit, so the page
# sees its code and the exit report is flushed; the folder lives in IndexedDB (IDBFS).
set_target_properties(grapheos PROPERTIES SUFFIX ".js")
target_link_options(grapheos PRIVATE
  -O2
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sMODULARIZE=1 -sEXPORT_NAME=createGrapheos
  -sEXIT_RUNTIME=1
  -sENVIRONMENT=web
  -sINITIAL_MEMORY=16777216 -sALLOW_MEMORY_GROWTH=1
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=FS,callMain
  --embed-file ${CMAKE_SOURCE_DIR}/examples@/examples)
