# korvan_module(<name> <sources...>): one gauge module.
# Native: a shared library exporting only Linkage and ImportTable, for the host.
# Windows: <name>.gau, a 32-bit DLL with the C and C++ runtimes linked in.
set(KORVAN_MODULES "" CACHE INTERNAL "")
# A module resolves every symbol itself; under clang's sanitizers the runtime
# lives in the program that loads it instead.
if(KORVAN_FUZZ)
  set(KORVAN_MODULE_NO_UNDEFINED "")
else()
  set(KORVAN_MODULE_NO_UNDEFINED -Wl,--no-undefined)
endif()
function(korvan_module name)
  add_library(${name} SHARED ${ARGN})
  target_link_libraries(${name} PRIVATE korvan_framework)
  set_target_properties(${name} PROPERTIES PREFIX "")
  if(WIN32)
    set_target_properties(${name} PROPERTIES SUFFIX ".gau"
      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/gau
      LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/gau)
    target_link_options(${name} PRIVATE -static-libgcc -static-libstdc++ -static
      -Wl,--exclude-all-symbols -Wl,--no-insert-timestamp)
  else()
    set_target_properties(${name} PROPERTIES
      LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/modules)
    target_link_options(${name} PRIVATE ${KORVAN_MODULE_NO_UNDEFINED} -Wl,-Bsymbolic)
  endif()
  set(KORVAN_MODULES ${KORVAN_MODULES} ${name} CACHE INTERNAL "")
endfunction()

# korvan_test_module(<name> <sources...>): a module built like the real ones for
# tests only (native build, output in test_modules/, not a deliverable).
function(korvan_test_module name)
  add_library(${name} SHARED ${ARGN})
  target_link_libraries(${name} PRIVATE korvan_framework)
  set_target_properties(${name} PROPERTIES PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/test_modules)
  target_link_options(${name} PRIVATE ${KORVAN_MODULE_NO_UNDEFINED} -Wl,-Bsymbolic)
endfunction()
