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
  zindle_batch_sources(${name})
endfunction()

# Sources a library's batch compiles as one file (in sorted order, by folder);
# a file listed in ZINDLE_UNBATCHED (source root relative) compiles on its own.
set(ZINDLE_BATCH_SIZE 8 CACHE STRING "Library sources compiled together in one file")
option(ZINDLE_BATCH "Compile the libraries' sources in batches" ON)

# zindle_batch_sources(<target>): the target's sources compile in batches of
# ZINDLE_BATCH_SIZE per folder, as the tests do: the files of a batch share
# their headers' parsing. Sources in one folder keep their file-local names
# apart for it.
function(zindle_batch_sources target)
  if(NOT ZINDLE_BATCH)
    return()
  endif()
  get_target_property(srcs ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  list(SORT srcs)
  foreach(src ${srcs})
    cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE abs)
    file(RELATIVE_PATH rel ${Zindle_SOURCE_DIR} ${abs})
    if(rel IN_LIST ZINDLE_UNBATCHED)
      continue()
    endif()
    get_filename_component(folder ${rel} DIRECTORY)
    string(MAKE_C_IDENTIFIER "${folder}" key)
    if(NOT DEFINED count_${key})
      set(count_${key} 0)
    endif()
    math(EXPR batch "${count_${key}} / ${ZINDLE_BATCH_SIZE}")
    math(EXPR count_${key} "${count_${key}} + 1")
    set_source_files_properties(${src} DIRECTORY ${dir} PROPERTIES UNITY_GROUP ${key}_${batch})
  endforeach()
  # A type of a source's anonymous namespace inside one of its classes is no
  # fault in a batch, where GCC takes the including file for a header.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()
