# The warnings every compile takes, and the check that keeps the project's own code free of them.
#
# Headers from outside the project (Qt, Boost, Xerces-C, GoogleTest, the standard library) come in
# through imported targets or /usr/include, as system headers, whose warnings the compiler keeps
# to itself. A false alarm of the compiler that still reaches the project's code is silenced where
# it arises (a pragma push/ignore/pop around the include or the function), with its reason
# (docs/build-and-test-time.md, "No warnings").
#
# With VEL_WERROR a warning in the project's code fails its compile; tools/test.sh turns it on for
# the optimised build. The warnings are the same set with it and without it.
set(VEL_WARNING_FLAGS -Wall -Wextra -Wno-multichar -Wno-unused-parameter)
add_compile_options(${VEL_WARNING_FLAGS})
# GCC 12 takes a text joined to a string made in place ("/" + Name(), in libstdc++'s operator+)
# for an overlapping copy once inlined: a known false alarm of every such join, in optimised builds.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options($<$<NOT:$<CONFIG:Debug>>:-Wno-restrict>)
endif()

option(VEL_WERROR "Fail the build on a warning in the project's own code" OFF)
if(VEL_WERROR)
  add_compile_options(-Werror)
endif()

# _vel_compiles(RESULT NAME TEXT): whether TEXT compiles with the flags every project source gets
# (the compiler's, the build type's and the warning flags above).
function(_vel_compiles result name text)
  set(source ${CMAKE_BINARY_DIR}/CMakeFiles/VelWarnings/${name}.cpp)
  file(WRITE ${source} "${text}")
  set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
  set(CMAKE_TRY_COMPILE_CONFIGURATION ${CMAKE_BUILD_TYPE})
  set(flags ${VEL_WARNING_FLAGS})
  if(VEL_WERROR)
    list(APPEND flags -Werror)
  endif()
  try_compile(compiled ${CMAKE_BINARY_DIR}/CMakeFiles/VelWarnings/${name}
    SOURCES ${source} COMPILE_DEFINITIONS ${flags})
  set(${result} ${compiled} PARENT_SCOPE)
endfunction()

# _vel_hiding(OUT WHAT OPTIONS): adds "WHAT: flag" to the list OUT for each flag of OPTIONS that hides
# warnings or keeps them from failing the build.
function(_vel_hiding out what options)
  set(list ${${out}})
  string(REPLACE ";" " " options "${options}")
  string(REGEX MATCHALL "(^|[ :>])(-w|-Wno-error(=[^ >]*)?|-Wno-all|-Wno-extra|-fpermissive)($|[ >])"
    flags "${options}")
  foreach(flag IN LISTS flags)
    string(REGEX REPLACE "^[ :>]|[ >]$" "" flag "${flag}")
    list(APPEND list "${what}: ${flag}")
  endforeach()
  set(${out} ${list} PARENT_SCOPE)
endfunction()

# vel_check_warnings(): with VEL_WERROR, fails the configuration when a warning would not fail a
# compile after all: when the flags in effect let a source with an unused variable through, or
# when a target, a source or a folder of the project takes a flag that hides warnings or keeps
# them from failing (-w, -Wno-error, -Wno-all, -Wno-extra, -fpermissive), or takes the project's
# own headers as system headers. Called once every target is made.
function(vel_check_warnings)
  if(NOT VEL_WERROR)
    return()
  endif()
  _vel_compiles(clean Clean "int vel_clean() { return 0; }\n")
  _vel_compiles(warned Warned "int vel_warned() { int unused = 0; return 0; }\n")
  if(NOT clean OR warned)
    message(FATAL_ERROR "VEL_WERROR: a warning does not fail a compile with the flags in effect "
      "(CMAKE_CXX_FLAGS \"${CMAKE_CXX_FLAGS}\", CMAKE_CXX_FLAGS_${CMAKE_BUILD_TYPE}); "
      "a clean source compiled: ${clean}, one with an unused variable compiled: ${warned}")
  endif()

  set(found)
  set(folders ${PROJECT_SOURCE_DIR})
  while(folders)
    list(POP_FRONT folders folder)
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
    get_property(options DIRECTORY ${folder} PROPERTY COMPILE_OPTIONS)
    _vel_hiding(found "folder ${folder}" "${options}")
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
        continue()
      endif()
      foreach(property COMPILE_OPTIONS COMPILE_FLAGS)
        get_target_property(options ${target} ${property})
        _vel_hiding(found "target ${target}" "${options}")
      endforeach()
      get_target_property(system ${target} SYSTEM)
      if(system)
        list(APPEND found "target ${target}: its headers as system headers")
      endif()
      get_target_property(system_includes ${target} INTERFACE_SYSTEM_INCLUDE_DIRECTORIES)
      foreach(include IN LISTS system_includes)
        cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${include}" in_project)
        cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${include}" in_build)
        if(in_project AND NOT in_build)
          list(APPEND found "target ${target}: ${include} as a folder of system headers")
        endif()
      endforeach()
      get_target_property(sources ${target} SOURCES)
      foreach(source IN LISTS sources)
        foreach(property COMPILE_OPTIONS COMPILE_FLAGS)
          get_source_file_property(options ${source} TARGET_DIRECTORY ${target} ${property})
          _vel_hiding(found "source ${source}" "${options}")
        endforeach()
      endforeach()
    endforeach()
  endwhile()
  if(found)
    list(JOIN found "\n  " found)
    message(FATAL_ERROR "VEL_WERROR: flags that hide warnings or keep them from failing the build:\n  ${found}")
  endif()
endfunction()
