# The modules' pictures.
#
# Native build: korvan-artgen draws every bitmap the modules' element records
# name into ${CMAKE_BINARY_DIR}/art/<module>/<id>.bmp, with a resource script
# <module>.rc beside them (target korvan_art, part of `all`; it runs again
# only when a module, a manifest in art/ or the generator changes).
#
# Windows build: every module links its pictures as RT_BITMAP resources,
# compiled by windres from the script the native build wrote. The pictures are
# found in KORVAN_ART_DIR; configuring fails if they are not there.
set(KORVAN_ART_MANIFESTS ${CMAKE_SOURCE_DIR}/art)
if(WIN32)
  set(KORVAN_ART_DIR ${CMAKE_SOURCE_DIR}/build/native/art CACHE PATH
      "Pictures drawn by the native build (<dir>/<module>/<module>.rc and <id>.bmp)")
endif()

# Runs once every module of the project is declared (deferred to the end of
# the top-level CMakeLists.txt).
function(korvan_art_setup)
  if(KORVAN_FUZZ OR KORVAN_I386)
    return()
  endif()
  if(WIN32)
    foreach(name ${KORVAN_MODULES})
      set(rc ${KORVAN_ART_DIR}/${name}/${name}.rc)
      if(NOT EXISTS ${rc})
        message(FATAL_ERROR "No pictures for ${name}: ${rc} is missing.\n"
          "Build the native preset first (cmake --preset native && cmake --build --preset native), "
          "or point KORVAN_ART_DIR at a folder of drawn pictures.")
      endif()
      korvan_link_resources(${name} pictures ${rc} ${KORVAN_ART_DIR}/${name} "Bitmap resources of ${name}")
    endforeach()
  else()
    file(GLOB manifests CONFIGURE_DEPENDS ${KORVAN_ART_MANIFESTS}/*.art)
    set(stamp ${CMAKE_BINARY_DIR}/art/.drawn)
    set(libraries)
    foreach(name ${KORVAN_MODULES})
      list(APPEND libraries $<TARGET_FILE:${name}>)
    endforeach()
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${KORVAN_RUN_ENV} $<TARGET_FILE:korvan-artgen> --quiet --out ${CMAKE_BINARY_DIR}/art --manifests ${KORVAN_ART_MANIFESTS}
              --stamp ${stamp} ${libraries}
      DEPENDS korvan-artgen ${KORVAN_MODULES} ${manifests}
      COMMENT "Drawing the modules' pictures"
      VERBATIM)
    add_custom_target(korvan_art ALL DEPENDS ${stamp})

    # A test gauge with dial tables of every shape, drawn into test_art/ for the dial tests.
    set(fixture ${CMAKE_SOURCE_DIR}/tests/art_fixture)
    korvan_test_module(art_dial_fixture ${fixture}/dial_gauge.cpp)
    set(test_stamp ${CMAKE_BINARY_DIR}/test_art/.drawn)
    add_custom_command(OUTPUT ${test_stamp}
      COMMAND ${KORVAN_RUN_ENV} $<TARGET_FILE:korvan-artgen> --quiet --out ${CMAKE_BINARY_DIR}/test_art --manifests ${fixture}
              --stamp ${test_stamp} $<TARGET_FILE:art_dial_fixture>
      DEPENDS korvan-artgen art_dial_fixture ${fixture}/art_dial_fixture.art
      COMMENT "Drawing the dial test gauge"
      VERBATIM)
    add_custom_target(korvan_test_art DEPENDS ${test_stamp})
    if(TARGET korvan_tests)
      add_dependencies(korvan_tests korvan_art korvan_test_art)
      target_link_libraries(korvan_tests PRIVATE korvan_artlib)
      target_compile_definitions(korvan_tests PRIVATE
        KORVAN_ART_MANIFESTS="${KORVAN_ART_MANIFESTS}"
        KORVAN_GAU_DIR="${CMAKE_SOURCE_DIR}/build/win32/gau"
        KORVAN_TEST_MODULES_DIR="${CMAKE_BINARY_DIR}/test_modules"
        KORVAN_TEST_ART_DIR="${CMAKE_BINARY_DIR}/test_art")
    endif()
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL korvan_art_setup)
