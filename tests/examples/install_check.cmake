# Installs the build into PREFIX and checks what a desktop user gets from it.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(path
    bin/grapheos
    share/man/man1/grapheos.1.gz
    share/doc/grapheos/copyright
    share/doc/grapheos/changelog.gz
    share/applications/grapheos.desktop
    share/icons/hicolor/scalable/apps/grapheos.svg
    share/doc/grapheos/README.md
    share/doc/grapheos/examples/optima.drw)
  if(NOT EXISTS "${PREFIX}/${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
execute_process(COMMAND "${PREFIX}/bin/grapheos" --version OUTPUT_VARIABLE version RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT version MATCHES "^grapheos ")
  message(FATAL_ERROR "the installed program does not run: ${result} ${version}")
endif()
# The installed example renders headless from the documentation folder's copy.
execute_process(COMMAND "${PREFIX}/bin/grapheos" --headless --keys "" --run optima.drw
                        --screenshot "${PREFIX}/optima.png"
                WORKING_DIRECTORY "${PREFIX}/share/doc/grapheos/examples"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0 OR NOT EXISTS "${PREFIX}/optima.png")
  message(FATAL_ERROR "the installed example does not render: ${result}")
endif()
file(READ "${PREFIX}/share/applications/grapheos.desktop" entry)
if(NOT entry MATCHES "\nExec=grapheos\n" OR NOT entry MATCHES "\nIcon=grapheos\n")
  message(FATAL_ERROR "the desktop entry does not start grapheos with its icon")
endif()
file(REMOVE_RECURSE "${PREFIX}")
