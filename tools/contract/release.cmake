# Packs the release: build/native/release/korvan-gauges-<VERSION>.tar.gz with
# the .gau of every module in MODULES (from GAU_DIR, the windows build) and
# the configuration checker CHECKER (korvan-contract.exe) beside them, the
# sample panel configuration and the cell contract (CONTRACT_DIR), the contact
# sheets (SHEETS), the layout pictures of the virtual cockpit textures
# (LAYOUT_PICTURES/vcN.png, into panel/layout/), the install guide (GUIDE),
# the changelog and licence (NOTICES) and SHA256SUMS over all of them.
set(name korvan-gauges-${VERSION})
set(stage ${OUT}/${name})
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage}/gauges ${stage}/panel ${stage}/contract ${stage}/contact_sheets)
foreach(m ${MODULES})
  if(NOT EXISTS ${GAU_DIR}/${m}.gau)
    message(FATAL_ERROR "${GAU_DIR}/${m}.gau is missing: build the windows preset first "
      "(cmake --preset windows && cmake --build --preset windows)")
  endif()
  if(NOT EXISTS ${SHEETS}/${m}.png)
    message(FATAL_ERROR "no contact sheet ${SHEETS}/${m}.png")
  endif()
  file(COPY ${GAU_DIR}/${m}.gau DESTINATION ${stage}/gauges)
  file(COPY ${SHEETS}/${m}.png DESTINATION ${stage}/contact_sheets)
endforeach()
if(NOT EXISTS ${CHECKER})
  message(FATAL_ERROR "${CHECKER} is missing: build the windows preset first "
    "(cmake --preset windows && cmake --build --preset windows)")
endif()
file(COPY ${CHECKER} DESTINATION ${stage}/gauges)
file(COPY ${CONTRACT_DIR}/panel.cfg DESTINATION ${stage}/panel)
file(GLOB layouts ${LAYOUT_PICTURES}/vc*.png)
if(NOT layouts)
  message(FATAL_ERROR "no layout pictures in ${LAYOUT_PICTURES} (build the layout_pictures target)")
endif()
file(COPY ${layouts} DESTINATION ${stage}/panel/layout)
file(COPY ${CONTRACT_DIR}/cells.md ${CONTRACT_DIR}/cells.csv ${CONTRACT_DIR}/interfaces.csv DESTINATION ${stage}/contract)
# NOTICES comes as one argument with its list separator escaped.
string(REPLACE "\\;" ";" NOTICES "${NOTICES}")
file(COPY ${GUIDE} ${NOTICES} DESTINATION ${stage})

# Checksums of every file, in a stable order, as sha256sum writes them.
file(GLOB_RECURSE files RELATIVE ${stage} ${stage}/*)
list(REMOVE_ITEM files SHA256SUMS)
list(SORT files)
set(sums "")
foreach(f ${files})
  file(SHA256 ${stage}/${f} sum)
  string(APPEND sums "${sum}  ${f}\n")
endforeach()
file(WRITE ${stage}/SHA256SUMS "${sums}")

execute_process(COMMAND ${CMAKE_COMMAND} -E tar czf ${OUT}/${name}.tar.gz ${name}
  WORKING_DIRECTORY ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "packing ${name}.tar.gz failed")
endif()
file(SHA256 ${OUT}/${name}.tar.gz sum)
file(WRITE ${OUT}/${name}.tar.gz.sha256 "${sum}  ${name}.tar.gz\n")
list(LENGTH files count)
message(STATUS "${OUT}/${name}.tar.gz: ${count} files")
