# telvyra_has_cpp(OUT files...)
# Sets OUT to TRUE when one of the files is a C++ source, else to FALSE.
function(telvyra_has_cpp out)
  set(_found FALSE)
  foreach(f IN LISTS ARGN)
    if(f MATCHES "\\.cpp$")
      set(_found TRUE)
    endif()
  endforeach()
  set(${out} ${_found} PARENT_SCOPE)
endfunction()

# telvyra_static_library(NAME FOLDER DEPS...)
# Builds a static library from every source file of one folder. A folder that
# holds no sources yet gives an INTERFACE library, so that targets can already
# link it before its first file lands.
function(telvyra_static_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER _src EXCLUDE REGEX "/main\\.cpp$")
  telvyra_has_cpp(_has_cpp ${_src})
  if(_has_cpp)
    add_library(${name} STATIC ${_src})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/..)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# telvyra_test_support(NAME FILES files... LIBS libs... [DEFINITIONS defs...])
# The shared fixtures of one test folder as a library of their own, which
# every test program that uses them links instead of compiling them again: a
# static library when they have sources, an INTERFACE library when they are
# headers only. The libraries and compile definitions the fixtures need are
# passed on to the programs that link it. Call it before telvyra_test in the
# same folder: these files are left out of the folder's own program.
function(telvyra_test_support name)
  cmake_parse_arguments(ARG "" "" "FILES;LIBS;DEFINITIONS" ${ARGN})
  list(TRANSFORM ARG_FILES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  telvyra_has_cpp(_has_cpp ${ARG_FILES})
  if(_has_cpp)
    add_library(${name} STATIC ${ARG_FILES})
    set(_scope PUBLIC)
  else()
    add_library(${name} INTERFACE ${ARG_FILES})
    set(_scope INTERFACE)
  endif()
  target_link_libraries(${name} ${_scope} ${ARG_LIBS} telvyra_testsupport GTest::gtest)
  if(ARG_DEFINITIONS)
    target_compile_definitions(${name} ${_scope} ${ARG_DEFINITIONS})
  endif()
  set_property(DIRECTORY APPEND PROPERTY TELVYRA_TEST_SUPPORT_FILES ${ARG_FILES})
endfunction()

# telvyra_test(NAME FOLDER LIBS...)
# One GoogleTest executable per test folder, from every *.cpp in it that is
# not part of the folder's test-support library. Its tests carry the
# program's name as their label (ctest -L).
function(telvyra_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  get_property(_support DIRECTORY PROPERTY TELVYRA_TEST_SUPPORT_FILES)
  if(_support)
    list(REMOVE_ITEM _src ${_support})
  endif()
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} telvyra_testsupport GTest::gtest)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               TIMEOUT 300
               LABELS ${name})
endfunction()
