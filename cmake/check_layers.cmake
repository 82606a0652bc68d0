cmake_minimum_required(VERSION 3.25)
# Fails the build when a source file includes a header of a layer above its own, or of another
# layer of the same rank. Run as: cmake -DSRC=<src folder> -P check_layers.cmake
#
# Ranks, lowest first; a file may include headers of its own layer and of lower ranks.
set(ranks
    "text"
    "base"
    "vision"
    "platform"
    "plugin"
    "ui"  # the Form and the controls table (ui/*.h), below the runtime that writes status cells
    "runtime"
    "roster;sim"
    "tasks"
    "clients"
    "app"
    "ui/console;ui/win32")  # the front ends

# The layer of a path relative to src/ (a file or an included header).
function(layer_of path out)
  if(path MATCHES "^ui/(console|win32)/")
    set(${out} "ui/${CMAKE_MATCH_1}" PARENT_SCOPE)
  elseif(path MATCHES "^([a-z0-9_]+)/")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

function(rank_of layer out)
  set(index 0)
  foreach(rank IN LISTS ranks)
    string(REPLACE ";" "|" members "${rank}")
    if(layer MATCHES "^(${members})$")
      set(${out} ${index} PARENT_SCOPE)
      return()
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${out} -1 PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*.h ${SRC}/*.cpp)
set(failures "")
foreach(file IN LISTS files)
  layer_of(${file} from)
  rank_of("${from}" from_rank)
  if(from_rank LESS 0)
    continue()
  endif()
  file(STRINGS ${SRC}/${file} includes REGEX "^#include \"[a-z0-9_/]+\\.h\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
    layer_of(${header} to)
    if(to STREQUAL from OR to STREQUAL "")
      continue()
    endif()
    rank_of("${to}" to_rank)
    if(to_rank LESS 0 OR to_rank GREATER from_rank OR to_rank EQUAL from_rank)
      list(APPEND failures "${file}: includes ${header} (layer ${to}, not below ${from})")
    endif()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "Upward includes:\n  ${text}")
endif()
