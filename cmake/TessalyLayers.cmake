# One static library per layer. Sources are found by globbing the layer's folders, so adding a
# class is adding its two files. A layer links only the layers above it in the engineering table.
function(tessaly_layer name)
  cmake_parse_arguments(L "" "" "DIRS;EXCLUDE;DEPS" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS L_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      "${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp" "${PROJECT_SOURCE_DIR}/src/${dir}/*.hpp")
    list(APPEND sources ${found})
  endforeach()
  foreach(dir IN LISTS L_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/src/${dir}/")
  endforeach()
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  set(cpp_sources ${sources})
  list(FILTER cpp_sources INCLUDE REGEX "\\.cpp$")
  if(cpp_sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${L_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${L_DEPS})
  endif()
endfunction()

# Every test program answers the sanitizers' requests for default options (tests/support/
# SanitizerOptions.cpp). The hooks must be in the program itself, not in a library it links.
function(tessaly_test_sanitizer_options target)
  target_sources(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests/support/SanitizerOptions.cpp")
  target_compile_definitions(${target} PRIVATE TESSALY_LSAN_SUPPRESSIONS="${PROJECT_SOURCE_DIR}/tests/lsan.supp")
endfunction()

# A test executable per layer, from the test folders that mirror the layer's source folders. CTest
# runs it as SHARDS processes through GoogleTest's sharding: each process runs its share of the
# test cases, so a case costs no process start of its own and the GL tests of a process share one
# context. GoogleTest prints every case and its failures, so a failing shard names the case.
# COST is a rough number of seconds per shard: CTest starts the costly shards first, so that a long
# one does not run alone at the end (after a run CTest goes by the times it measured).
function(tessaly_layer_tests name)
  cmake_parse_arguments(T "" "SHARDS;COST" "DIRS;EXCLUDE;DEPS" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS T_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  foreach(dir IN LISTS T_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/tests/${dir}/")
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  tessaly_test_sanitizer_options(${name})
  target_link_libraries(${name} PRIVATE ${T_DEPS} tessaly_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  if(NOT T_SHARDS)
    set(T_SHARDS 1)
  endif()
  if(NOT T_COST)
    set(T_COST 0)
  endif()
  math(EXPR last "${T_SHARDS} - 1")
  foreach(index RANGE ${last})
    math(EXPR number "${index} + 1")
    set(test "${name}-shard${number}of${T_SHARDS}")
    add_test(NAME ${test} COMMAND ${name} WORKING_DIRECTORY "${PROJECT_BINARY_DIR}")
    set_tests_properties(${test} PROPERTIES COST ${T_COST}
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${index};TESSALY_RESOURCES=${PROJECT_SOURCE_DIR}/resources;TESSALY_TEST_FIXTURES=${PROJECT_SOURCE_DIR}/tests/fixtures")
  endforeach()
endfunction()
