# Runs every example of the README's tool section as written (from the
# repository's top folder, the tool's path replaced by the built tool) and
# checks that each succeeds.
file(STRINGS ${README} lines REGEX "^    build/native/tools/panel/korvan-panel ")
list(LENGTH lines count)
if(count LESS 5)
  message(FATAL_ERROR "the README shows ${count} examples of build/native/tools/panel/korvan-panel")
endif()
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^    build/native/tools/panel/korvan-panel " "" args "${line}")
  separate_arguments(args UNIX_COMMAND "${args}")
  execute_process(COMMAND ${PANEL} ${args} WORKING_DIRECTORY ${SOURCE_DIR}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "README example failed (${rc}): ${line}\n${err}")
  endif()
endforeach()
