# Fails the build when a source file includes a header of a layer above its
# own. Run with -DROOT=<source dir> -DSTAMP=<file to touch on success>.
#
# Each folder may include itself and the folders listed for it; everything
# else of the project is out of its reach. The program's main (app/main.cpp)
# is the one place that sees every module: it installs them. The USB line
# declares the USB library's C interface from that library's own header.
set(_allowed
  "platform|platform"
  "app/shell|platform app/shell"
  "app/secondfamilycore|platform app/shell app/secondfamilycore"
  "app/link/transport|platform app/shell app/link/transport usbbulk"
  "app/link/protocol|platform app/shell app/secondfamilycore app/link/transport app/link/protocol"
  "app/link/ui|platform app/shell app/secondfamilycore app/link/transport app/link/protocol app/link/ui"
  "app/graph|platform app/shell app/graph"
  "app/files|platform app/shell app/files"
  "app/setup|platform app/shell app/secondfamilycore app/link/transport app/link/protocol app/link/ui app/setup"
  "app/processing|platform app/shell app/processing"
  "app/secondfamily|platform app/shell app/secondfamilycore app/link/transport app/link/protocol app/link/ui app/secondfamily"
  "usbbulk|usbbulk"
  "settinglib|settinglib")
# Longest folder first, so that a subfolder's rule wins over its parent's.
set(_rules "")
foreach(entry IN LISTS _allowed)
  string(FIND "${entry}" "|" bar)
  string(SUBSTRING "${entry}" 0 ${bar} folder)
  string(LENGTH "${folder}" len)
  math(EXPR key "1000 - ${len}")
  list(APPEND _rules "${key}|${entry}")
endforeach()
list(SORT _rules COMPARE NATURAL)

set(_project_roots platform app usbbulk settinglib)
file(GLOB_RECURSE _files RELATIVE "${ROOT}"
     "${ROOT}/app/*.cpp" "${ROOT}/app/*.h" "${ROOT}/platform/*.cpp" "${ROOT}/platform/*.h"
     "${ROOT}/usbbulk/*.cpp" "${ROOT}/usbbulk/*.h" "${ROOT}/usbbulk/*.c"
     "${ROOT}/settinglib/*.cpp" "${ROOT}/settinglib/*.h")
set(_faults "")
foreach(f IN LISTS _files)
  if(f STREQUAL "app/main.cpp")
    continue()
  endif()
  set(allowed "")
  set(found FALSE)
  foreach(rule IN LISTS _rules)
    string(REGEX REPLACE "^[0-9]+\\|" "" rule "${rule}")
    string(FIND "${rule}" "|" bar)
    string(SUBSTRING "${rule}" 0 ${bar} folder)
    math(EXPR start "${bar} + 1")
    string(SUBSTRING "${rule}" ${start} -1 list)
    string(FIND "${f}" "${folder}/" pos)
    if(pos EQUAL 0)
      string(REPLACE " " ";" allowed "${list}")
      set(found TRUE)
      break()
    endif()
  endforeach()
  if(NOT found)
    list(APPEND _faults "${f}: its folder has no layer")
    continue()
  endif()
  file(STRINGS "${ROOT}/${f}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" header "${line}")
    # The project's own headers are named from the project root and layered;
    # a header beside the file (no folder) belongs to its own folder.
    set(ours FALSE)
    foreach(r IN LISTS _project_roots)
      string(FIND "${header}" "${r}/" p)
      if(p EQUAL 0)
        set(ours TRUE)
      endif()
    endforeach()
    if(NOT ours)
      # Anything else must be a header beside the file, named without a
      # folder: a path from elsewhere ("graph/GraphGlobals.h" through an
      # include path, "../graph/...") would pass the layers unseen.
      get_filename_component(dir "${f}" DIRECTORY)
      string(FIND "${header}" "/" slash)
      if(NOT slash EQUAL -1 OR NOT EXISTS "${ROOT}/${dir}/${header}")
        list(APPEND _faults
             "${f} includes ${header}: name the header from the project root (app/..., platform/...)")
      endif()
      continue()
    endif()
    set(ok FALSE)
    foreach(a IN LISTS allowed)
      string(FIND "${header}" "${a}/" p)
      if(p EQUAL 0)
        # A folder's rule covers its subfolders only when they have no rule
        # of their own (app/secondfamily does not reach into its core's
        # layer above, but the core is listed where it is allowed).
        set(ok TRUE)
        foreach(rule IN LISTS _rules)
          string(REGEX REPLACE "^[0-9]+\\|" "" rule "${rule}")
          string(FIND "${rule}" "|" bar)
          string(SUBSTRING "${rule}" 0 ${bar} folder)
          string(LENGTH "${a}" alen)
          string(LENGTH "${folder}" flen)
          if(flen GREATER alen)
            string(FIND "${header}" "${folder}/" q)
            string(FIND "${folder}" "${a}/" inside)
            if(q EQUAL 0 AND inside EQUAL 0)
              list(FIND allowed "${folder}" listed)
              if(listed EQUAL -1)
                set(ok FALSE)
              endif()
            endif()
          endif()
        endforeach()
        if(ok)
          break()
        endif()
      endif()
    endforeach()
    if(NOT ok)
      list(APPEND _faults "${f} includes ${header}, a layer it may not reach")
    endif()
  endforeach()
endforeach()
if(_faults)
  list(JOIN _faults "\n  " text)
  message(FATAL_ERROR "Layer check failed:\n  ${text}")
endif()
file(TOUCH "${STAMP}")
