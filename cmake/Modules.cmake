# One library per engine module, with its tests and benchmarks found by folder:
#   src/platform/<name>/*.cpp   -> library tl_<name>
#   tests/platform/<name>/*.cpp -> test executable test_<name>, registered with CTest
#   bench/<name>/*.cpp          -> benchmark executable bench_<name>
set(TOMBLIGHT_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Woverloaded-virtual -Wconversion -Wno-sign-conversion
    # gcc 12 reports false overlaps in inlined std::string concatenation (gcc bug 105651).
    -Wno-restrict)

function(tomblight_warnings target)
  target_compile_options(${target} PRIVATE ${TOMBLIGHT_WARNINGS})
  if(TOMBLIGHT_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(TOMBLIGHT_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(TOMBLIGHT_BENCH)
  find_package(benchmark REQUIRED)
endif()

# tomblight_module(NAME <name> [DEPS tl_x ...] [LIBS system libs ...] [TEST_LIBS ...])
function(tomblight_module)
  cmake_parse_arguments(M "" "NAME" "DEPS;LIBS;TEST_LIBS;SOURCES" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/${M_NAME}/*.cpp)
  list(APPEND srcs ${M_SOURCES})
  if(NOT srcs)
    # A module being started: headers only, so far.
    add_library(tl_${M_NAME} INTERFACE)
    target_include_directories(tl_${M_NAME} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(tl_${M_NAME} INTERFACE ${M_DEPS})
    return()
  endif()
  add_library(tl_${M_NAME} STATIC ${srcs})
  target_include_directories(tl_${M_NAME} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(tl_${M_NAME} PUBLIC ${M_DEPS} PRIVATE ${M_LIBS})
  tomblight_warnings(tl_${M_NAME})
  tomblight_tests(NAME ${M_NAME} DIR tests/platform/${M_NAME} LIBS tl_${M_NAME} ${M_LIBS} ${M_TEST_LIBS})
  tomblight_bench(NAME ${M_NAME} LIBS tl_${M_NAME} ${M_LIBS} ${M_TEST_LIBS})
endfunction()

# tomblight_tests(NAME <name> DIR <folder> LIBS ... [SOURCES ...]): every .cpp of the folder, and
# the sources named, in one test binary.
function(tomblight_tests)
  cmake_parse_arguments(T "" "NAME;DIR" "LIBS;SOURCES" ${ARGN})
  if(NOT TOMBLIGHT_TESTS)
    return()
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${T_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${T_NAME} ${srcs} ${T_SOURCES} ${CMAKE_SOURCE_DIR}/tests/FreshUserData.cpp)
  set_property(GLOBAL APPEND PROPERTY TOMBLIGHT_TEST_TARGETS test_${T_NAME})
  target_include_directories(test_${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(test_${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(test_${T_NAME} PRIVATE TOMBLIGHT_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                             TOMBLIGHT_BINARY_DIR="${CMAKE_BINARY_DIR}")
  tomblight_warnings(test_${T_NAME})
  gtest_discover_tests(test_${T_NAME} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_TIMEOUT 60)
endfunction()

# tomblight_bench(NAME <name> LIBS ...): every .cpp of bench/<name> in one benchmark binary.
function(tomblight_bench)
  cmake_parse_arguments(B "" "NAME" "LIBS" ${ARGN})
  if(NOT TOMBLIGHT_BENCH)
    return()
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/${B_NAME}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(bench_${B_NAME} ${srcs})
  set_property(GLOBAL APPEND PROPERTY TOMBLIGHT_BENCH_TARGETS bench_${B_NAME})
  target_include_directories(bench_${B_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/bench
                             ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(bench_${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark)
  target_compile_definitions(bench_${B_NAME} PRIVATE TOMBLIGHT_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endfunction()

# After every module: the targets `tests` (the game and every test) and `benchmarks` (every
# benchmark), so that playing builds the game alone; and benchmarks.txt, how `make bench` runs
# each benchmark program wherever its module put it, one run a line:
#   display|-  gbench|plain  PROGRAM [ARGUMENTS...]
# "display" for a program that opens a window (run under Xvfb when there is no display; set the
# target property TOMBLIGHT_NEEDS_DISPLAY), "gbench" for a Google Benchmark program. A program
# with the property TOMBLIGHT_BENCH_RUNS ("[display:]ARGUMENTS" entries) is run plainly, once
# with each.
function(tomblight_command_targets)
  get_property(tests GLOBAL PROPERTY TOMBLIGHT_TEST_TARGETS)
  add_custom_target(tests)
  add_dependencies(tests tomblight ${tests})
  get_property(benches GLOBAL PROPERTY TOMBLIGHT_BENCH_TARGETS)
  add_custom_target(benchmarks)
  set(programs "")
  foreach(bench ${benches})
    add_dependencies(benchmarks ${bench})
    get_target_property(display ${bench} TOMBLIGHT_NEEDS_DISPLAY)
    set(needs "-")
    if(display)
      set(needs "display")
    endif()
    get_target_property(runs ${bench} TOMBLIGHT_BENCH_RUNS)
    if(NOT runs)
      string(APPEND programs "${needs} gbench $<TARGET_FILE:${bench}>\n")
      continue()
    endif()
    foreach(run ${runs})
      set(run_needs ${needs})
      if(run MATCHES "^display:(.*)$")
        set(run_needs "display")
        set(run "${CMAKE_MATCH_1}")
      endif()
      string(APPEND programs "${run_needs} plain $<TARGET_FILE:${bench}> ${run}\n")
    endforeach()
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/benchmarks.txt CONTENT "${programs}")
endfunction()
