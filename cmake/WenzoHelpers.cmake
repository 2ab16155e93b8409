# Shared build settings for every Wenzo target.
add_library(wenzo_options INTERFACE)
target_compile_options(wenzo_options INTERFACE -Wall -Wextra -Wpedantic)
# GCC 12 at -O3 reports overlaps inside libstdc++'s own string copies that cannot happen (its bug
# 105329); the warning would otherwise bury real ones in release builds.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(wenzo_options INTERFACE -Wno-restrict)
endif()
if(WENZO_WERROR)
  target_compile_options(wenzo_options INTERFACE -Werror)
endif()
if(WENZO_SANITIZE)
  target_compile_options(wenzo_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                 -fno-sanitize-recover=undefined)
  target_link_options(wenzo_options INTERFACE -fsanitize=address,undefined)
endif()
target_include_directories(wenzo_options INTERFACE ${PROJECT_SOURCE_DIR}/src)

# wenzo_add_library(NAME SOURCES ... [LIBS ...]) — one static library per module.
function(wenzo_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC wenzo_options ${ARG_LIBS})
endfunction()

# wenzo_add_executable(NAME SOURCES ... [LIBS ...])
function(wenzo_add_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE wenzo_options ${ARG_LIBS})
endfunction()

# wenzo_add_gtest(NAME SOURCES ... [LIBS ...] [LABELS ...] [TIMEOUT s] [ONE_PROCESS]) — one GoogleTest
# executable, its cases registered with CTest one by one; with ONE_PROCESS it is a single CTest test, for
# suites that share one costly fixture (an X server) between their cases.
function(wenzo_add_gtest name)
  cmake_parse_arguments(ARG "ONE_PROCESS" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE wenzo_options GTest::gtest GTest::gtest_main ${ARG_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  # Paths reach the tests as compile definitions: a list-valued ENVIRONMENT property would be split
  # apart by test discovery.
  target_compile_definitions(${name} PRIVATE WENZO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             WENZO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  set(_props TIMEOUT ${ARG_TIMEOUT})
  if(ARG_LABELS)
    list(APPEND _props LABELS "${ARG_LABELS}")
  else()
    list(APPEND _props LABELS unit)
  endif()
  if(CMAKE_CROSSCOMPILING)
    # Each start of a program under an emulator costs a fraction of a second: one test per program,
    # its time limit the sum of its cases' (they are many, and slower there).
    math(EXPR _limit "${ARG_TIMEOUT} * 3")
    if(_limit LESS 600)
      set(_limit 600)
    endif()
    list(APPEND _props TIMEOUT ${_limit})
  endif()
  if(ARG_ONE_PROCESS OR CMAKE_CROSSCOMPILING)
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES ${_props})
  else()
    gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                         DISCOVERY_TIMEOUT 60 PROPERTIES ${_props})
  endif()
endfunction()

# wenzo_add_benchmark(NAME SOURCES ... [LIBS ...]) — Google Benchmark executable; never a test.
function(wenzo_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE wenzo_options benchmark::benchmark ${ARG_LIBS})
endfunction()
