# scripts/run.sh started from another folder builds in the checkout and runs the program in
# that folder: the command file is read there, the recording and the screenshot land there.
# Registered in the default build only: run.sh builds that one, so there it only checks.
set(folder "${BUILD_DIR}/run-script-check/lectures")
file(REMOVE_RECURSE "${folder}")
file(MAKE_DIRECTORY "${folder}")
file(COPY_FILE "${SOURCE_DIR}/examples/optima.drw" "${folder}/mine.drw")
execute_process(COMMAND "${SOURCE_DIR}/scripts/run.sh" --headless --keys "" --run mine.drw
                        --screenshot mine.png /r
                WORKING_DIRECTORY "${folder}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "run.sh from another folder failed (${result}):\n${output}")
endif()
foreach(name mine.png tmp.drw)
  if(NOT EXISTS "${folder}/${name}")
    message(FATAL_ERROR "${name} is not in the caller's folder:\n${output}")
  endif()
  if(EXISTS "${SOURCE_DIR}/${name}")
    message(FATAL_ERROR "${name} was written into the checkout")
  endif()
endforeach()
# The recording's closing line names it with its full path.
string(FIND "${output}" "${folder}/tmp.drw ready" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the recording is not the caller's folder's tmp.drw:\n${output}")
endif()
file(REMOVE_RECURSE "${BUILD_DIR}/run-script-check")
