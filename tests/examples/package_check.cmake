# Builds the Debian package from the build folder, has lintian check it, unpacks it with
# dpkg-deb -x and runs the unpacked program headless on an example.
#
#   cmake -DBUILD_DIR=<build folder> -DSOURCE_DIR=<checkout> -P package_check.cmake
set(scratch "${BUILD_DIR}/package-check")
file(REMOVE_RECURSE "${scratch}")
file(MAKE_DIRECTORY "${scratch}")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${ARGN}\n failed (${result}):\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

run(cpack -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -B "${scratch}")
set(deb "${scratch}/grapheos_1.0_amd64.deb")
if(NOT EXISTS "${deb}")
  file(GLOB made "${scratch}/*.deb")
  message(FATAL_ERROR "no ${deb}; made: ${made}")
endif()

# Dependencies computed from the libraries the program links.
run(dpkg-deb -f "${deb}" Depends)
foreach(package libsdl2-2.0-0 libvterm0 libpng16-16 libcairo2 libc6 libstdc\\+\\+6)
  if(NOT out MATCHES "(^|, )${package} ")
    message(FATAL_ERROR "Depends lacks ${package}: ${out}")
  endif()
endforeach()

run(lintian --fail-on error --tag-display-limit 0 "${deb}")
if(out MATCHES "(^|\n)E: ")
  message(FATAL_ERROR "lintian reports errors:\n${out}")
endif()

set(root "${scratch}/root")
run(dpkg-deb -x "${deb}" "${root}")
foreach(path
    usr/bin/grapheos
    usr/share/man/man1/grapheos.1.gz
    usr/share/applications/grapheos.desktop
    usr/share/icons/hicolor/scalable/apps/grapheos.svg
    usr/share/doc/grapheos/copyright
    usr/share/doc/grapheos/changelog.gz
    usr/share/doc/grapheos/examples/steps.drw)
  if(NOT EXISTS "${root}/${path}")
    message(FATAL_ERROR "not in the package: ${path}")
  endif()
endforeach()
run(readelf --sections "${root}/usr/bin/grapheos")
if(out MATCHES "\\.symtab" OR out MATCHES "\\.debug_")
  message(FATAL_ERROR "the packaged program is not stripped")
endif()

# The unpacked program renders the steps example headless, its pauses passed, to the very
# picture the tests review.
run("${root}/usr/bin/grapheos" --headless --run steps.drw --screenshot "${scratch}/steps.png"
    WORKING_DIRECTORY "${root}/usr/share/doc/grapheos/examples")
file(SHA256 "${scratch}/steps.png" made)
file(SHA256 "${SOURCE_DIR}/tests/data/examples/steps.png" reviewed)
if(NOT made STREQUAL reviewed)
  message(FATAL_ERROR "the packaged program drew another picture of steps.drw")
endif()
file(REMOVE_RECURSE "${scratch}")
