# Regenerates the cell contract and the sample panel configuration from the
# built modules into OUT and compares them with the committed ones in
# COMMITTED: a difference means a module changed and the contract was not
# regenerated (bash tools/contract/generate.sh).
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${TOOL} generate ${OUT} ${LAYOUT} ${MODULES} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "generate failed (${rc}): ${err}")
endif()
set(stale)
foreach(file cells.md cells.csv interfaces.csv panel.cfg)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${COMMITTED}/${file} ${OUT}/${file} RESULT_VARIABLE differ)
  if(differ)
    list(APPEND stale ${file})
    execute_process(COMMAND diff -u ${COMMITTED}/${file} ${OUT}/${file})
  endif()
endforeach()
if(stale)
  message(FATAL_ERROR "docs/contract is out of date with the modules (${stale}): run bash tools/contract/generate.sh")
endif()
