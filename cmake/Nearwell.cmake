# Helpers shared by every library and test folder.

# nearwell_add_library(NAME DIRS dir... [DEPS target...])
# One static library made of every source below the given folders (relative to the caller).
# New files are picked up without editing the list.
function(nearwell_add_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.c")
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    # A library whose folders are still empty links as an empty archive.
    set(placeholder "${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp")
    file(WRITE "${placeholder}" "// No sources yet.\n")
    list(APPEND sources "${placeholder}")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  nearwell_build_settings(${name})
  if(NEARWELL_LAUNCH_ORDER AND name IN_LIST NEARWELL_LAUNCH_LIBRARIES)
    target_compile_options(${name} PRIVATE -ffunction-sections)
  endif()
endfunction()

# nearwell_build_settings(TARGET [NO_UNITY] [extra precompiled header...])
# Unity batches and a precompiled header, as the NEARWELL_UNITY and NEARWELL_PCH options
# say. A source that cannot share a batch is marked SKIP_UNITY_BUILD_INCLUSION beside its target.
function(nearwell_build_settings target)
  set(headers ${ARGN})
  set(unity ${NEARWELL_UNITY})
  if("NO_UNITY" IN_LIST headers)
    list(REMOVE_ITEM headers NO_UNITY)
    set(unity OFF)
  endif()
  if(unity)
    set_target_properties(${target} PROPERTIES
      UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${NEARWELL_UNITY_BATCH})
  endif()
  if(NEARWELL_PCH)
    # The test programs (the only callers naming extra headers) share one precompiled header,
    # the libraries and other programs another (nearwell_pch_owner).
    if(headers)
      nearwell_pch_owner(nearwell_test_pch ${headers})
      target_precompile_headers(${target} REUSE_FROM nearwell_test_pch)
    else()
      nearwell_pch_owner(nearwell_pch)
      target_precompile_headers(${target} REUSE_FROM nearwell_pch)
    endif()
  endif()
endfunction()

# nearwell_pch_owner(NAME [extra header...])
# The precompiled header of the standard and JSON headers that nearly every source includes (test
# programs add GoogleTest), compiled once by a small object library of its own that every target
# of the same flags reuses (a copy per target cost some 15 s of compiling each). Made on first use.
# The owner carries the flags and definitions its users have (-pthread, GoogleTest's); the test
# programs' owner compiles at their optimisation level. A header its users cannot take is a
# -Winvalid-pch warning, so an error where warnings are.
function(nearwell_pch_owner name)
  if(TARGET ${name})
    return()
  endif()
  set(source "${CMAKE_BINARY_DIR}/${name}.cpp")
  file(CONFIGURE OUTPUT "${source}" CONTENT "// Compiles the shared precompiled header; no code of its own.\n")
  add_library(${name} OBJECT "${source}")
  target_precompile_headers(${name} PRIVATE
    <algorithm> <cmath> <cstdint> <functional> <map> <memory> <mutex> <optional> <string>
    <string_view> <vector> <nlohmann/json.hpp> ${ARGN})
  # Every user compiles with -pthread (the drawing libraries' flags bring it; it defines _REENTRANT).
  target_compile_options(${name} PRIVATE -pthread)
  if(ARGN)
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock)
    nearwell_test_options(${name})
  endif()
endfunction()

# nearwell_test_options(TARGET)
# What test programs compile with beyond the libraries' flags.
function(nearwell_test_options target)
  # The optimiser's warnings are the libraries' concern (they keep the release level): in a
  # release build the test programs compile unoptimised, which under the sanitizers takes less
  # than half the time of -O1 (a test batch 140 -> 61 CPU s). The sanitizers check unoptimised
  # code as fully, and the time the tests run is mostly the libraries' own code.
  target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-O0>)
endfunction()

# nearwell_add_tests(NAME DIRS dir... [EXCLUDE dir...] DEPS target...)
# One GoogleTest executable made of every test source below the given folders, registered
# with CTest test by test.
function(nearwell_add_tests name)
  cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE;DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  # Folders under DIRS that a test program of their own holds.
  foreach(dir IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${dir}/")
  endforeach()
  if(NOT sources)
    set(placeholder "${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp")
    file(WRITE "${placeholder}" "// No tests yet.\n")
    list(APPEND sources "${placeholder}")
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE nearwell_test_support ${ARG_DEPS})
  # Test sources keep file-local fixtures and helpers with common names (Recorder, kPage...). In
  # unity batches each file's helpers sit in a namespace of its own, NW_UNITY_ID, which CMake names
  # per file; a source therefore wraps them as
  #     namespace {
  #     namespace NW_UNITY_ID {
  #     ...
  #     }  // namespace NW_UNITY_ID
  #     using namespace NW_UNITY_ID;
  #     }  // namespace
  # Outside unity builds the name is one fixed name (each file is its own unit then).
  nearwell_build_settings(${name} <gtest/gtest.h> <gmock/gmock.h>)
  set_target_properties(${name} PROPERTIES UNITY_BUILD_UNIQUE_ID NW_UNITY_ID)
  nearwell_test_options(${name})
  if(NOT NEARWELL_UNITY)
    target_compile_definitions(${name} PRIVATE NW_UNITY_ID=file_local)
  endif()
  nearwell_register_tests(${name})
endfunction()

# nearwell_register_tests(TARGET)
# NEARWELL_TEST_SHARDS=0 registers every test case as a CTest test of its own (the default: a
# failure names its case, and ctest -R picks cases). A number N > 0 registers the program as N
# shards, each one process running its share of the cases (GoogleTest's own sharding): far fewer
# process starts, which is what the sanitizer pass wants.
function(nearwell_register_tests target)
  if(NEARWELL_TEST_SHARDS GREATER 0)
    math(EXPR last "${NEARWELL_TEST_SHARDS} - 1")
    foreach(shard RANGE ${last})
      add_test(NAME "${target}.shard${shard}" COMMAND ${target}
        WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
      set_tests_properties("${target}.shard${shard}" PROPERTIES ENVIRONMENT
        "NEARWELL_SOURCE_DIR=${PROJECT_SOURCE_DIR};GTEST_TOTAL_SHARDS=${NEARWELL_TEST_SHARDS};GTEST_SHARD_INDEX=${shard}")
    endforeach()
  else()
    gtest_discover_tests(${target}
      TEST_PREFIX "${target}."
      WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
      PROPERTIES ENVIRONMENT "NEARWELL_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
      DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
