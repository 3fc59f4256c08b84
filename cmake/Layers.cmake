# rynuid_layer(<name> <folder> [USES <layer>...] [NEEDS <package>...])
# One layer: the files of one folder. It may include the headers of the layers that it USES and of
# those below them, and the build fails when it includes any other. The packages that it NEEDS stay
# its own affair.
function(rynuid_layer name folder)
  cmake_parse_arguments(LAYER "" "" "USES;NEEDS" ${ARGN})
  file(GLOB files CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)

  set(allowed ${folder})
  foreach(lower IN LISTS LAYER_USES)
    get_target_property(folders ${lower} RYNUID_FOLDERS)
    list(APPEND allowed ${folders})
  endforeach()
  list(REMOVE_DUPLICATES allowed)

  set(stamp ${PROJECT_BINARY_DIR}/layers/${name}.checked)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} "-DFILES=${files}" "-DALLOWED=${allowed}" "-DNEEDS=${LAYER_NEEDS}"
            -DSTAMP=${stamp} -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMENT "Checking the includes of ${folder}"
    VERBATIM)

  add_library(${name} OBJECT ${files} ${stamp})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${LAYER_NEEDS})
  set_target_properties(${name} PROPERTIES RYNUID_FOLDERS "${allowed}")
endfunction()

# rynuid_shared_library(<name> <map of exports> <layer>...)
# Its soname changes with the minor version, as the package's compatibility does.
function(rynuid_shared_library name exports)
  cmake_path(ABSOLUTE_PATH exports)
  add_library(${name} SHARED)
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_link_options(${name} PRIVATE
    LINKER:--no-undefined LINKER:--exclude-libs=ALL LINKER:--version-script=${exports})
  set_target_properties(${name} PROPERTIES
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}
    LINK_DEPENDS ${exports})
  target_include_directories(${name} INTERFACE $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
  target_compile_features(${name} INTERFACE cxx_std_20)
endfunction()
