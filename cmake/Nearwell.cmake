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
  if(NEARWELL_LAUNCH_ORDER)
    # Each function in a section of its own, for the launch's order (see the top CMakeLists.txt).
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
    # At the end of the target's folder, once its sources' properties are all set.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL nearwell_unity_batches [[${target}]])")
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

# nearwell_unity_batches(TARGET)
# Puts the target's C++ sources together NEARWELL_UNITY_BATCH at a time, each batch one generated
# source that includes them. CMake's own unity build would include them by absolute path, and the
# compiler cache keys an object on its source's text: a clone at another path would then miss
# every batch. These batches name their sources by path inside the checkout (found through the
# checkout's include folder), so with CCACHE_BASEDIR a batch compiled in one clone is a cache hit
# in the next. Left out, as CMake leaves them out: sources marked SKIP_UNITY_BUILD_INCLUSION or
# with compile settings of their own, sources outside the checkout (generated ones), C sources.
# A target's UNITY_BUILD_UNIQUE_ID names a macro that each source in a batch sees defined to a
# name of its own (see nearwell_add_tests).
function(nearwell_unity_batches target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(unique ${target} UNITY_BUILD_UNIQUE_ID)
  set(batched)
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE
               OUTPUT_VARIABLE path)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${path}" NORMALIZE inside)
    cmake_path(IS_PREFIX PROJECT_BINARY_DIR "${path}" NORMALIZE generated)
    if(NOT inside OR generated OR NOT path MATCHES "\\.cpp$")
      continue()
    endif()
    set(own FALSE)
    foreach(property SKIP_UNITY_BUILD_INCLUSION COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS
                     INCLUDE_DIRECTORIES)
      get_source_file_property(value "${source}" ${property})
      if(value)
        set(own TRUE)
      endif()
    endforeach()
    if(NOT own)
      list(APPEND batched "${source}")
    endif()
  endforeach()
  set(index 0)
  set(text "")
  set(batches)
  list(LENGTH batched count)
  math(EXPR last "${NEARWELL_UNITY_BATCH} - 1")
  foreach(source IN LISTS batched)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE
               OUTPUT_VARIABLE path)
    cmake_path(RELATIVE_PATH path BASE_DIRECTORY "${PROJECT_SOURCE_DIR}")
    math(EXPR place "${index} % ${NEARWELL_UNITY_BATCH}")
    if(unique)
      string(APPEND text "#undef ${unique}\n#define ${unique} nw_unity_${place}\n")
    endif()
    string(APPEND text "#include \"${path}\"\n")
    math(EXPR index "${index} + 1")
    if(place EQUAL last OR index EQUAL count)
      list(LENGTH batches number)
      set(batch "${CMAKE_CURRENT_BINARY_DIR}/${target}_unity/batch_${number}.cpp")
      file(CONFIGURE OUTPUT "${batch}" CONTENT "// Generated: one unity batch of ${target}.\n${text}" @ONLY)
      list(APPEND batches "${batch}")
      set(text "")
    endif()
  endforeach()
  if(batches)
    set_source_files_properties(${batched} PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${target} PRIVATE ${batches})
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
# One GoogleTest executable made of every test source below the given folders (less those below
# the excluded ones, which have a program of their own), registered with CTest test by test.
function(nearwell_add_tests name)
  cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE;DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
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
