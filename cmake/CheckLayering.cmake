# Checks the include arrows of src/ (run as a test: cmake -DSRC=<src> -P this).
#
#   core → gui      never: a file outside a gui/ folder includes no gui/ header
#                   and no Qt header;
#   area → area     only downwards: app → views → boards → data/patterns →
#                   platform/resources. data and patterns are one layer (a
#                   pattern item synthesises its own samples).
# Every violation is printed with its file and line; any makes the test fail.
if(NOT SRC)
  message(FATAL_ERROR "usage: cmake -DSRC=<src folder> -P CheckLayering.cmake")
endif()

get_filename_component(SRC "${SRC}" ABSOLUTE)

set(rank_platform 0)
set(rank_resources 0)
set(rank_data 1)
set(rank_patterns 1)
set(rank_boards 2)
set(rank_views 3)
set(rank_app 4)

file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*.h ${SRC}/*.cpp)
set(violations 0)
foreach(f ${files})
  string(REGEX MATCH "^[^/]+" area "${f}")
  if(NOT DEFINED rank_${area})
    continue()
  endif()
  set(is_gui FALSE)
  if(f MATCHES "^[^/]+/gui/")
    set(is_gui TRUE)
  endif()
  file(STRINGS ${SRC}/${f} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    set(why "")
    if(line MATCHES "#[ \t]*include[ \t]*<(Q[A-Za-z]*)[/>]")
      if(NOT is_gui)
        set(why "a core file includes the Qt header ${CMAKE_MATCH_1}")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*\"([^/\"]+)/([^\"]*)\"")
      set(target ${CMAKE_MATCH_1})
      set(rest ${CMAKE_MATCH_2})
      if(DEFINED rank_${target})
        if(NOT is_gui AND rest MATCHES "^gui/")
          set(why "a core file includes a window header")
        elseif(rank_${target} GREATER rank_${area})
          set(why "${area}/ may not include ${target}/")
        endif()
      endif()
    endif()
    if(why)
      message("${f}: ${line}  -- ${why}")
      math(EXPR violations "${violations} + 1")
    endif()
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "${violations} include(s) run against the layering")
endif()
message(STATUS "Layering: ${SRC} follows the arrows")
