# The layer walls: which folder of the program may reach which, and the build
# steps that hold every layer library to them.
#
# Each folder may reach itself and the folders listed for it (a folder's
# subfolders go with it unless they have a line of their own); an entry that
# names a file allows that one header only. Everything else of the project is
# out of its reach. The program's main (app/main.cpp) is no layer: it sees
# every module, since it installs them. The link transport declares the USB
# library's C interface from that library's own header, and binds the library
# by name at run time instead of linking it.
#
# The checks read what the toolchain reports, never the sources as text
# (check_layers.py beside this file does the reading):
#  - telvyra_layers, before anything is compiled: CMake's file API replies
#    give each layer target's sources, include folders, precompiled headers,
#    compile flags, dependencies and links, and, through a probe program that
#    links the library alone (never built), what it hands its users.
#  - in each layer library's own link step, once it is archived: Ninja's deps
#    log gives the headers each of its objects read, by their real paths, and
#    how each generated file among them was made. A failing library is
#    removed, so that the next build checks it again.
#  - telvyra_layer_symbols, once every layer library is built and before any
#    program links: nm gives each library's undefined symbols, which must not
#    be defined only in a layer it may not reach.
set(TELVYRA_LAYERS
  "platform|platform"
  "app/shell|platform app/shell"
  "app/secondfamilycore|platform app/shell app/secondfamilycore"
  "app/link/transport|platform app/shell app/link/transport usbbulk/ZeUsbB.h"
  "app/link/protocol|platform app/shell app/secondfamilycore app/link/transport usbbulk/ZeUsbB.h app/link/protocol"
  "app/link/ui|platform app/shell app/secondfamilycore app/link/transport usbbulk/ZeUsbB.h app/link/protocol app/link/ui"
  "app/graph|platform app/shell app/graph"
  "app/files|platform app/shell app/files"
  "app/setup|platform app/shell app/secondfamilycore app/link/transport app/link/protocol app/link/ui app/setup"
  "app/processing|platform app/shell app/processing"
  "app/secondfamily|platform app/shell app/secondfamilycore app/link/transport app/link/protocol app/link/ui app/secondfamily"
  "usbbulk|usbbulk"
  "settinglib|settinglib")

set(_TELVYRA_LAYER_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/check_layers.py)
set(_TELVYRA_LAYER_TABLE ${CMAKE_CURRENT_LIST_FILE})
# The system's python3 (scripts/install-deps), started without site packages
# or environment settings: the check uses the standard library only.
find_program(TELVYRA_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT TELVYRA_PYTHON3)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(TELVYRA_PYTHON3 ${Python3_EXECUTABLE} CACHE FILEPATH "python3 for the layer check" FORCE)
endif()

# The layer folder (a line of the table) that holds the folder rel, or "".
function(_telvyra_layer_of rel out)
  set(_best "")
  foreach(_entry IN LISTS TELVYRA_LAYERS)
    string(REGEX REPLACE "\\|.*" "" _f "${_entry}")
    string(FIND "${rel}/" "${_f}/" _pos)
    string(LENGTH "${_f}" _len)
    string(LENGTH "${_best}" _best_len)
    if(_pos EQUAL 0 AND _len GREATER _best_len)
      set(_best "${_f}")
    endif()
  endforeach()
  set(${out} "${_best}" PARENT_SCOPE)
endfunction()

# Every target defined in the directory dir and below it.
function(_telvyra_targets_below dir out)
  get_property(_t DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(_subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(_s IN LISTS _subdirs)
    _telvyra_targets_below("${_s}" _below)
    list(APPEND _t ${_below})
  endforeach()
  set(${out} ${_t} PARENT_SCOPE)
endfunction()

# Called once, at the end of the top-level CMakeLists.txt, when every target
# is defined.
function(telvyra_check_layers)
  if(NOT CMAKE_GENERATOR MATCHES "Ninja")
    message(FATAL_ERROR "The layer check reads Ninja's deps log: configure with -G Ninja")
  endif()
  set(_dir ${CMAKE_BINARY_DIR}/layers)

  # CMake answers file API queries that exist when it starts. The first
  # configure of a build folder writes the query and dates its mark in the
  # future, so that the build's first step configures again and the replies
  # are there before any check reads them.
  set(_query ${CMAKE_BINARY_DIR}/.cmake/api/v1/query/client-telvyra/codemodel-v2)
  set(_asked ${_dir}/fileapi.asked)
  if(EXISTS ${_query})
    file(WRITE ${_asked} "")
  else()
    file(WRITE ${_query} "")
    file(WRITE ${_asked} "")
    execute_process(COMMAND touch -d "2099-01-01" ${_asked})
  endif()
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${_asked} ${_TELVYRA_LAYER_SCRIPT})

  # The table as the script reads it: the source folder, then one line per
  # layer folder.
  list(JOIN TELVYRA_LAYERS "\n" _lines)
  file(CONFIGURE OUTPUT ${_dir}/table.txt CONTENT "${PROJECT_SOURCE_DIR}\n${_lines}\n" @ONLY)
  file(WRITE ${_dir}/probe.cpp "int main() { return 0; }\n")
  # A change of the table or of the script reruns every library's check.
  file(MD5 ${_TELVYRA_LAYER_TABLE} _h1)
  file(MD5 ${_TELVYRA_LAYER_SCRIPT} _h2)
  set(_run ${TELVYRA_PYTHON3} -I -S ${_TELVYRA_LAYER_SCRIPT} --build ${CMAKE_BINARY_DIR}
           --ninja ${CMAKE_MAKE_PROGRAM})

  _telvyra_targets_below("${PROJECT_SOURCE_DIR}" _all)
  set(_layer_libs "")
  set(_programs "")
  foreach(_t IN LISTS _all)
    get_target_property(_type ${_t} TYPE)
    get_target_property(_src ${_t} SOURCE_DIR)
    file(RELATIVE_PATH _rel "${PROJECT_SOURCE_DIR}" "${_src}")
    _telvyra_layer_of("${_rel}" _layer)
    if(_layer AND _type MATCHES "^(STATIC|SHARED|MODULE)_LIBRARY$")
      list(APPEND _layer_libs ${_t})
      # The library's last link step runs through the check: once the
      # archive (or shared library) is written, the headers its objects read
      # are checked, and a library that fails is removed.
      if(_type STREQUAL "STATIC_LIBRARY" AND CMAKE_RANLIB)
        set(_final ${CMAKE_RANLIB})
      elseif(_type STREQUAL "STATIC_LIBRARY")
        set(_final ${CMAKE_AR})
      else()
        set(_final ${CMAKE_CXX_COMPILER})
      endif()
      list(JOIN _run " " _launch)
      set_property(TARGET ${_t} PROPERTY RULE_LAUNCH_LINK
        "${_launch} --target ${_t} --final ${_final} --check ${_h1}${_h2} launch")
      # Never built: its file API reply shows what the library hands a
      # program that links it.
      add_executable(telvyra_layers_probe_${_t} EXCLUDE_FROM_ALL ${_dir}/probe.cpp)
      set_target_properties(telvyra_layers_probe_${_t} PROPERTIES AUTOMOC OFF AUTOUIC OFF
                            AUTORCC OFF)
      target_link_libraries(telvyra_layers_probe_${_t} PRIVATE ${_t})
    elseif(NOT _layer AND _type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$")
      list(APPEND _programs ${_t})
    endif()
  endforeach()

  add_custom_target(telvyra_layers ALL
    COMMAND ${_run} config
    COMMENT "Checking the layers' sources, include folders and links"
    VERBATIM)
  add_custom_command(
    OUTPUT ${_dir}/symbols.checked
    COMMAND ${_run} --stamp ${_dir}/symbols.checked symbols
    DEPENDS ${_layer_libs} ${_TELVYRA_LAYER_SCRIPT} ${_TELVYRA_LAYER_TABLE}
    COMMENT "Checking that no layer library uses a symbol of a layer above it"
    VERBATIM)
  add_custom_target(telvyra_layer_symbols ALL DEPENDS ${_dir}/symbols.checked)

  # Everything waits for the configuration check; every program links only
  # once the symbol check has passed.
  foreach(_t IN LISTS _all)
    get_target_property(_type ${_t} TYPE)
    if(NOT _type STREQUAL "INTERFACE_LIBRARY")
      add_dependencies(${_t} telvyra_layers)
    endif()
  endforeach()
  foreach(_t IN LISTS _programs)
    set_property(TARGET ${_t} APPEND PROPERTY LINK_DEPENDS ${_dir}/symbols.checked)
  endforeach()
endfunction()
