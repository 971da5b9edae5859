# Helpers shared by the top-level build, the tests and the benchmarks.

# zindle_folder_library(<name> <folder> [EXCLUDE files...] [LINKS items...]):
# a static library of every .cpp in the project's folder (and below; the
# project's own tree, also when another project includes it), if it has any
# yet, linking exactly the items given: the libraries of the layers below it
# that it uses and its own packages.
function(zindle_folder_library name folder)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;LINKS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${Zindle_SOURCE_DIR}/${folder}/*.cpp ${Zindle_SOURCE_DIR}/${folder}/*.c)
  foreach(ex ${ARG_EXCLUDE})
    list(REMOVE_ITEM srcs ${Zindle_SOURCE_DIR}/${folder}/${ex})
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${Zindle_SOURCE_DIR})
  if(ARG_LINKS)
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  endif()
endfunction()
