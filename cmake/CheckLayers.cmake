# The layer walls: which folder of the program may reach which.
#
# This file is read two ways. Included from the top-level CMakeLists.txt it
# gives the configure step the table and the functions that check every layer
# library's link list and make every target of the build depend on the include
# check. Run as a script (cmake -DROOT=<source dir> -DSTAMP=<file> -P this
# file) it is the include check itself: it reads every file of the layered
# folders and fails when one includes a header of a layer it may not reach;
# on success it touches STAMP.
#
# Each folder may include itself and the folders listed for it (a folder's
# subfolders go with it unless they have a line of their own); an entry that
# names a file allows that one header only. Everything else of the project is
# out of its reach. The program's main (app/main.cpp) is the one place that
# sees every module: it installs them. The link transport declares the USB
# library's C interface from that library's own header, and binds the library
# by name at run time instead of linking it.
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_policy(VERSION 3.25)
endif()

set(TELVYRA_LAYERS
  "platform|platform"
  "app/shell|platform app/shell"
  "app/secondfamilycore|platform app/shell app/secondfamilycore"
  "app/link/transport|platform app/shell app/link/transport usbbulk/ZeUsbB.h"
  "app/link/protocol|platform app/shell app/secondfamilycore app/link/transport app/link/protocol"
  "app/link/ui|platform app/shell app/secondfamilycore app/link/transport app/link/protocol app/link/ui"
  "app/graph|platform app/shell app/graph"
  "app/files|platform app/shell app/files"
  "app/setup|platform app/shell app/secondfamilycore app/link/transport app/link/protocol app/link/ui app/setup"
  "app/processing|platform app/shell app/processing"
  "app/secondfamily|platform app/shell app/secondfamilycore app/link/transport app/link/protocol app/link/ui app/secondfamily"
  "usbbulk|usbbulk"
  "settinglib|settinglib")
# The folders whose every file is checked, and the one file that may reach
# them all.
set(TELVYRA_LAYERED_ROOTS platform app usbbulk settinglib)
set(TELVYRA_LAYERS_EXEMPT "app/main.cpp")

# Reads the table into _tl_folders (longest first, so that a subfolder's line
# wins over its parent's) and _tl_reach_<folder> (what that folder may reach).
macro(_telvyra_read_layers)
  set(_tl_keyed "")
  foreach(_tl_entry IN LISTS TELVYRA_LAYERS)
    string(REPLACE "|" ";" _tl_parts "${_tl_entry}")
    list(GET _tl_parts 0 _tl_folder)
    list(GET _tl_parts 1 _tl_list)
    string(REPLACE " " ";" "_tl_reach_${_tl_folder}" "${_tl_list}")
    string(LENGTH "${_tl_folder}" _tl_len)
    math(EXPR _tl_key "1000 - ${_tl_len}")
    list(APPEND _tl_keyed "${_tl_key}|${_tl_folder}")
  endforeach()
  list(SORT _tl_keyed COMPARE NATURAL)
  list(TRANSFORM _tl_keyed REPLACE "^[0-9]+\\|" "" OUTPUT_VARIABLE _tl_folders)
endmacro()

# The layer of a folder (relative to the project root): the longest folder of
# the table that is the folder itself or holds it, or "" when none does.
# Answers are kept, since most headers share a handful of folders.
macro(_telvyra_layer_of dir out)
  if(NOT DEFINED "_tl_layer_of_${dir}")
    set("_tl_layer_of_${dir}" "")
    foreach(_tl_f IN LISTS _tl_folders)
      string(FIND "${dir}/" "${_tl_f}/" _tl_pos)
      if(_tl_pos EQUAL 0)
        set("_tl_layer_of_${dir}" "${_tl_f}")
        break()
      endif()
    endforeach()
  endif()
  set(${out} "${_tl_layer_of_${dir}}")
endmacro()

# Every file of the layered folders that can hold C or C++ text, whatever its
# ending: everything but the build's own files, documents, images and the
# hidden or backup files editors leave behind. Paths relative to root.
macro(telvyra_layered_files root out)
  set(_tl_globs "")
  foreach(_tl_r IN LISTS TELVYRA_LAYERED_ROOTS)
    list(APPEND _tl_globs "${root}/${_tl_r}/*")
  endforeach()
  file(GLOB_RECURSE ${out} LIST_DIRECTORIES false RELATIVE "${root}" ${ARGN} ${_tl_globs})
  list(FILTER ${out} EXCLUDE REGEX
       "(^|/)(CMakeLists\\.txt|[^/]*\\.(md|cmake|png|jpe?g|gif|bmp|ico|svg|qrc)|\\.[^/]*|[^/]*~|#[^/]*#)$")
endmacro()

if(NOT CMAKE_SCRIPT_MODE_FILE)
  # ---- configure step ----------------------------------------------------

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

  # The project's targets that one link item names: a target itself, the
  # targets inside a generator expression ($<LINK_ONLY:...>,
  # $<TARGET_FILE:...>), or a library file or -l flag of one of ours.
  function(_telvyra_linked_targets item out)
    set(_found "")
    if(TARGET "${item}")
      list(APPEND _found "${item}")
    else()
      string(REGEX MATCHALL "[A-Za-z0-9_.+-]+(::[A-Za-z0-9_.+-]+)*" _tokens "${item}")
      foreach(_tok IN LISTS _tokens)
        string(REGEX REPLACE "^(-l|lib)" "" _bare "${_tok}")
        string(REGEX REPLACE "\\.(a|so)(\\.[0-9.]*)?$" "" _bare "${_bare}")
        foreach(_c IN ITEMS "${_tok}" "${_bare}")
          if(TARGET "${_c}")
            list(APPEND _found "${_c}")
            break()
          endif()
        endforeach()
      endforeach()
    endif()
    set(_ours "")
    foreach(_t IN LISTS _found)
      get_target_property(_imported "${_t}" IMPORTED)
      get_target_property(_aliased "${_t}" ALIASED_TARGET)
      if(_aliased)
        set(_t "${_aliased}")
      endif()
      if(NOT _imported)
        list(APPEND _ours "${_t}")
      endif()
    endforeach()
    set(${out} ${_ours} PARENT_SCOPE)
  endfunction()

  # The folder of the table a project target belongs to ("" for none), from
  # where it is defined.
  function(_telvyra_target_layer target out)
    get_target_property(_src "${target}" SOURCE_DIR)
    file(RELATIVE_PATH _rel "${PROJECT_SOURCE_DIR}" "${_src}")
    if(NOT DEFINED _tl_folders)
      _telvyra_read_layers()
    endif()
    _telvyra_layer_of("${_rel}" _layer)
    set(${out} "${_layer}" PARENT_SCOPE)
  endfunction()

  # Fails the configure step when a layer library links a library of a layer
  # it may not reach: the link would let its code call that layer without an
  # include the include check could see. Libraries that only gather others
  # (telvyra_link) are looked through.
  function(telvyra_check_layer_links)
    _telvyra_read_layers()
    _telvyra_targets_below("${PROJECT_SOURCE_DIR}" _all)
    set(_faults "")
    foreach(_lib IN LISTS _all)
      _telvyra_target_layer("${_lib}" _layer)
      if(_layer STREQUAL "")
        continue()
      endif()
      get_target_property(_type "${_lib}" TYPE)
      set(_items "")
      if(NOT _type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(_l "${_lib}" LINK_LIBRARIES)
        if(_l)
          list(APPEND _items ${_l})
        endif()
      endif()
      get_target_property(_il "${_lib}" INTERFACE_LINK_LIBRARIES)
      if(_il)
        list(APPEND _items ${_il})
      endif()
      set(_seen "")
      while(_items)
        list(POP_FRONT _items _item)
        _telvyra_linked_targets("${_item}" _linked)
        foreach(_dep IN LISTS _linked)
          if(_dep STREQUAL _lib OR _dep IN_LIST _seen)
            continue()
          endif()
          list(APPEND _seen "${_dep}")
          _telvyra_target_layer("${_dep}" _dep_layer)
          get_target_property(_dep_type "${_dep}" TYPE)
          if(_dep_layer STREQUAL "" AND _dep_type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(_more "${_dep}" INTERFACE_LINK_LIBRARIES)
            if(_more)
              list(APPEND _items ${_more})
            endif()
          elseif(_dep_layer STREQUAL "")
            list(APPEND _faults "${_lib} links ${_dep}, which belongs to no layer")
          elseif(NOT _dep_layer IN_LIST _tl_reach_${_layer})
            list(APPEND _faults "${_lib} links ${_dep} (${_dep_layer}), a layer it may not reach")
          endif()
        endforeach()
      endwhile()
    endforeach()
    if(_faults)
      list(JOIN _faults "\n  " _text)
      message(FATAL_ERROR "Layer check failed:\n  ${_text}")
    endif()
  endfunction()

  # Makes every target the project defines wait for the include check, so that
  # building any one of them (a single test program too) runs it.
  function(telvyra_every_target_checks_layers)
    _telvyra_targets_below("${PROJECT_SOURCE_DIR}" _all)
    foreach(_t IN LISTS _all)
      get_target_property(_type "${_t}" TYPE)
      if(_t STREQUAL "telvyra_layers" OR _type STREQUAL "INTERFACE_LIBRARY")
        continue()
      endif()
      add_dependencies("${_t}" telvyra_layers)
    endforeach()
  endfunction()

  return()
endif()

# ---- the include check (script mode) ---------------------------------------
if(NOT ROOT OR NOT STAMP)
  message(FATAL_ERROR "Run as: cmake -DROOT=<source dir> -DSTAMP=<file> -P CheckLayers.cmake")
endif()
_telvyra_read_layers()
telvyra_layered_files("${ROOT}" _files)

# First pass: every file's directives, read as the preprocessor reads them.
# Line continuations are joined and comments become a space; string and
# character literals are kept whole, so that a "/*" or "//" inside one starts
# no comment. What is left of each #include (or #include_next, #import, or the
# %: spelling of #) is kept for the second pass; every "#define NAME header"
# is noted, since "#include NAME" includes that header.
string(ASCII 1 _open)
string(ASCII 2 _close)
set(_index 0)
foreach(f IN LISTS _files)
  math(EXPR _index "${_index} + 1")
  get_filename_component(_name "${f}" NAME)
  list(APPEND "_tl_named_${_name}" "${f}")
  file(READ "${ROOT}/${f}" text)
  if(NOT text MATCHES "#|%:")
    continue()
  endif()
  string(REPLACE "\r" "" text "${text}")
  string(REPLACE "\\\n" "" text "${text}")
  # One pass finds the literals and comments in reading order and marks each;
  # then the marked comments go.
  string(REGEX REPLACE
    "(\"[^\"\\\\\n]*(\\\\.[^\"\\\\\n]*)*\"|'[^'\\\\\n]*(\\\\.[^'\\\\\n]*)*'|/\\*[^*]*\\*+([^*/][^*]*\\*+)*/|//[^\n]*)"
    "${_open}\\1${_close}" text "${text}")
  string(REGEX REPLACE "${_open}/[*/][^${_close}]*${_close}" " " text "${text}")
  string(REPLACE "${_open}" "" text "${text}")
  string(REPLACE "${_close}" "" text "${text}")
  # List separators out, so that each directive stays one item.
  string(REPLACE ";" " " text "${text}")
  string(REPLACE "[" " " text "${text}")
  string(REPLACE "]" " " text "${text}")
  string(REGEX MATCHALL "(^|\n)[ \t]*(#|%:)[ \t]*(include|import|define)[^\n]*" _directives "${text}")
  foreach(d IN LISTS _directives)
    if(d MATCHES "^\n?[ \t]*(#|%:)[ \t]*(include_next|include|import)(.*)$")
      string(STRIP "${CMAKE_MATCH_3}" _rest)
      list(APPEND "_tl_includes_${_index}" "${_rest}")
    elseif(d MATCHES "^\n?[ \t]*(#|%:)[ \t]*define[ \t]+([A-Za-z_][A-Za-z0-9_]*)[ \t]+(\"[^\"]*\"|<[^>]*>|[A-Za-z_][A-Za-z0-9_]*)[ \t]*$")
      list(APPEND "_tl_define_${CMAKE_MATCH_2}" "${CMAKE_MATCH_3}")
    endif()
  endforeach()
endforeach()

# Second pass: judge every include against the includer's line of the table.
set(_faults "")
set(_index 0)
foreach(f IN LISTS _files)
  math(EXPR _index "${_index} + 1")
  if(f IN_LIST TELVYRA_LAYERS_EXEMPT)
    continue()
  endif()
  get_filename_component(dir "${f}" DIRECTORY)
  _telvyra_layer_of("${dir}" _own)
  if(_own STREQUAL "")
    list(APPEND _faults "${f}: its folder has no layer")
    continue()
  endif()
  set(_allowed ${_tl_reach_${_own}})
  foreach(_rest IN LISTS "_tl_includes_${_index}")
    # What the include names: a header in quotes or brackets, or a macro that
    # stands for one (followed through other macros, every definition in the
    # layered folders counts).
    set(_named "")
    if(_rest MATCHES "^(\"[^\"]*\"|<[^>]*>)")
      set(_named "${CMAKE_MATCH_1}")
    elseif(_rest MATCHES "^([A-Za-z_][A-Za-z0-9_]*)[ \t]*$")
      set(_macros "${CMAKE_MATCH_1}")
      set(_depth 0)
      while(_macros AND _depth LESS 8)
        set(_next "")
        foreach(m IN LISTS _macros)
          foreach(body IN LISTS "_tl_define_${m}")
            if(body MATCHES "^[\"<]")
              list(APPEND _named "${body}")
            else()
              list(APPEND _next "${body}")
            endif()
          endforeach()
        endforeach()
        set(_macros ${_next})
        math(EXPR _depth "${_depth} + 1")
      endwhile()
      if(NOT _named)
        list(APPEND _faults
             "${f} includes through ${_rest}, which names no header here: name the header itself")
        continue()
      endif()
    else()
      list(APPEND _faults "${f} has an include that names no header: #include ${_rest}")
      continue()
    endif()

    foreach(n IN LISTS _named)
      string(LENGTH "${n}" _len)
      math(EXPR _len "${_len} - 2")
      string(SUBSTRING "${n}" 1 ${_len} header)
      if(_rest MATCHES "^[\"<]")
        set(_shown "${n}")
      else()
        set(_shown "${_rest} (${n})")
      endif()
      # Where it lands. A quoted name is looked for beside the file first;
      # then a name from the project root; "." and ".." count as the file
      # system counts them.
      set(target "")
      if(n MATCHES "^\"")
        cmake_path(SET _beside NORMALIZE "${dir}/${header}")
        if(EXISTS "${ROOT}/${_beside}" AND NOT IS_DIRECTORY "${ROOT}/${_beside}")
          set(target "${_beside}")
        endif()
      endif()
      if(target STREQUAL "")
        cmake_path(SET _rooted NORMALIZE "${header}")
        string(REGEX MATCH "^[^/]+" _first "${_rooted}")
        if(IS_ABSOLUTE "${header}")
          list(APPEND _faults
               "${f} includes ${_shown}: name the header from the project root (app/..., platform/...)")
          continue()
        elseif(_rooted MATCHES "^\\.\\.(/|$)")
          list(APPEND _faults "${f} includes ${_shown}, a file outside the project's folders")
          continue()
        elseif(_first IN_LIST TELVYRA_LAYERED_ROOTS
               OR (EXISTS "${ROOT}/${_rooted}" AND NOT IS_DIRECTORY "${ROOT}/${_rooted}"))
          set(target "${_rooted}")
        else()
          # Not named from the root: a path through one of the include folders
          # ("graph/GraphGlobals.h") would pass the layers unseen. A bracketed
          # name that matches none of our files is a system header.
          get_filename_component(_base "${_rooted}" NAME)
          set(_ours FALSE)
          foreach(p IN LISTS "_tl_named_${_base}")
            string(LENGTH "${p}" _plen)
            string(LENGTH "/${_rooted}" _hlen)
            if(p STREQUAL _rooted)
              set(_ours TRUE)
            elseif(_plen GREATER _hlen)
              math(EXPR _from "${_plen} - ${_hlen}")
              string(SUBSTRING "${p}" ${_from} -1 _tail)
              if(_tail STREQUAL "/${_rooted}")
                set(_ours TRUE)
              endif()
            endif()
          endforeach()
          if(_ours OR n MATCHES "^\"")
            list(APPEND _faults
                 "${f} includes ${_shown}: name the header from the project root (app/..., platform/...)")
          endif()
          continue()
        endif()
      endif()
      # Judge the header where it lands.
      if(target IN_LIST _allowed)
        continue()
      endif()
      get_filename_component(_tdir "${target}" DIRECTORY)
      _telvyra_layer_of("${_tdir}" _theirs)
      if(_theirs STREQUAL "" OR NOT _theirs IN_LIST _allowed)
        if(NOT target STREQUAL header)
          list(APPEND _faults "${f} includes ${_shown}, that is ${target}, a layer it may not reach")
        else()
          list(APPEND _faults "${f} includes ${_shown}, a layer it may not reach")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()
if(_faults)
  list(JOIN _faults "\n  " text)
  message(FATAL_ERROR "Layer check failed:\n  ${text}")
endif()
file(TOUCH "${STAMP}")
