# Runs qlx-render-windows with --help and with an unknown option in an empty
# folder: the help is printed, the option refused, and no folder is created.
# Expects RENDERER (the program) and WORK (an empty working folder).
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

execute_process(COMMAND "${RENDERER}" --help WORKING_DIRECTORY "${WORK}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT output MATCHES "usage: qlx-render-windows <folder>")
  message(FATAL_ERROR "--help: exit ${result}, output '${output}', errors '${errors}'")
endif()

execute_process(COMMAND "${RENDERER}" --pictures WORKING_DIRECTORY "${WORK}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 2 OR NOT errors MATCHES "unknown option --pictures")
  message(FATAL_ERROR "--pictures: exit ${result}, output '${output}', errors '${errors}'")
endif()

file(GLOB left "${WORK}/*")
if(left)
  message(FATAL_ERROR "the renderer left ${left} behind")
endif()
