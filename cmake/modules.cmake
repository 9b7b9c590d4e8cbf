# korvan_module(<name> <sources...>): one gauge module.
# Native: a shared library exporting only Linkage and ImportTable, for the host.
# Windows: <name>.gau, a 32-bit DLL with the C and C++ runtimes linked in,
# shipped stripped (its debug information goes to gau/debug/<name>.gau.debug,
# named in the module by a debug link) and carrying a version resource with the
# project's version and the module's name.
set(KORVAN_MODULES "" CACHE INTERNAL "")
# A module resolves every symbol itself; under clang's sanitizers the runtime
# lives in the program that loads it instead.
if(KORVAN_FUZZ OR KORVAN_SANITIZE)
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
    korvan_version_resource(${name})
    korvan_split_debug(${name})
  else()
    set_target_properties(${name} PROPERTIES
      LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/modules)
    target_link_options(${name} PRIVATE ${KORVAN_MODULE_NO_UNDEFINED} -Wl,-Bsymbolic)
    if(KORVAN_I386)
      # Code with absolute addresses, patched at load as in the shipped DLL.
      set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
      target_compile_options(${name} PRIVATE -fno-pic)
      target_link_options(${name} PRIVATE -Wl,-z,notext)
    endif()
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

# The module's VERSIONINFO resource: file and product version from the
# project's version, a description naming the module.
function(korvan_version_resource name)
  set(v ${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0)
  set(rc ${CMAKE_BINARY_DIR}/version/${name}.rc)
  file(CONFIGURE OUTPUT ${rc} CONTENT [[
1 VERSIONINFO
FILEVERSION @v@
PRODUCTVERSION @v@
FILEFLAGSMASK 0x3f
FILEFLAGS 0
FILEOS 0x40004
FILETYPE 2
FILESUBTYPE 0
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "040904b0"
    BEGIN
      VALUE "CompanyName", "Korvan project"
      VALUE "FileDescription", "Korvan gauge module @name@"
      VALUE "FileVersion", "@PROJECT_VERSION@"
      VALUE "InternalName", "@name@"
      VALUE "OriginalFilename", "@name@.gau"
      VALUE "ProductName", "Korvan cockpit gauges"
      VALUE "ProductVersion", "@PROJECT_VERSION@"
    END
  END
  BLOCK "VarFileInfo"
  BEGIN
    VALUE "Translation", 0x409, 1200
  END
END
]] @ONLY)
  korvan_link_resources(${name} version ${rc} ${CMAKE_BINARY_DIR}/version "Version resource of ${name}")
endfunction()

# korvan_link_resources(<module> <part> <rc> <include dir> <comment>): compiles
# a resource script with windres into <build>/<part>/<module>_<part>.o and
# links it into the module.
function(korvan_link_resources name part rc include comment)
  find_program(KORVAN_WINDRES NAMES i686-w64-mingw32-windres windres REQUIRED)
  set(obj ${CMAKE_BINARY_DIR}/${part}/${name}_${part}.o)
  add_custom_command(OUTPUT ${obj}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/${part}
    COMMAND ${KORVAN_WINDRES} -O coff -I ${include} -i ${rc} -o ${obj}
    DEPENDS ${rc}
    COMMENT "${comment}")
  add_custom_target(${name}_${part} DEPENDS ${obj})
  add_dependencies(${name} ${name}_${part})
  target_link_libraries(${name} PRIVATE ${obj})
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${obj})
endfunction()

# After linking: the debug sections move to gau/debug/<name>.gau.debug and the
# module keeps only a debug link (file name and checksum) to them.
function(korvan_split_debug name)
  find_program(KORVAN_OBJCOPY NAMES i686-w64-mingw32-objcopy objcopy REQUIRED)
  set(debug_dir ${CMAKE_BINARY_DIR}/gau/debug)
  set(debug ${debug_dir}/${name}.gau.debug)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${debug_dir}
    COMMAND ${KORVAN_OBJCOPY} --only-keep-debug $<TARGET_FILE:${name}> ${debug}
    COMMAND ${KORVAN_OBJCOPY} --strip-debug --strip-unneeded --add-gnu-debuglink=${debug} $<TARGET_FILE:${name}>
    COMMENT "Splitting the debug information off ${name}.gau"
    VERBATIM)
endfunction()
