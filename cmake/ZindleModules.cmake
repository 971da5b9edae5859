# Helpers shared by the top-level build, the tests and the benchmarks.

set(ZINDLE_LIBS "" CACHE INTERNAL "")

# zindle_folder_library(<name> <folder> [EXCLUDE files...]): a static library of
# every .cpp in the folder (and below), if it has any yet.
function(zindle_folder_library name folder)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.c)
  foreach(ex ${ARG_EXCLUDE})
    list(REMOVE_ITEM srcs ${CMAKE_SOURCE_DIR}/${folder}/${ex})
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC Threads::Threads ZLIB::ZLIB PNG::PNG JPEG::JPEG
                        PkgConfig::SDL2 PkgConfig::GLESV1 PkgConfig::EGL)
  set(ZINDLE_LIBS ${ZINDLE_LIBS} ${name} CACHE INTERNAL "")
endfunction()

# Sets <out> to a link item naming every folder library as one group.
function(zindle_link_group out)
  string(JOIN "," joined ${ZINDLE_LIBS})
  set(${out} "$<LINK_GROUP:RESCAN,${joined}>" PARENT_SCOPE)
endfunction()
