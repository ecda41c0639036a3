# cmake -DFOLDER=<folder> -DCOMMAND=<program;arguments> -P RunInEmptyFolder.cmake
# Runs the command in a new, empty working folder and fails when it fails or leaves anything
# there: a test writes into its working folder only when asked to.
file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}")
execute_process(COMMAND ${COMMAND} WORKING_DIRECTORY "${FOLDER}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${COMMAND} failed: ${result}")
endif()
file(GLOB left RELATIVE "${FOLDER}" "${FOLDER}/*" "${FOLDER}/.*")
if(left)
  message(FATAL_ERROR "Left in the working folder ${FOLDER}: ${left}")
endif()
file(REMOVE_RECURSE "${FOLDER}")
