# Build conventions shared by every folder of the suite.
#
#   orv_library(<target> [QT] SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
#   orv_tests(<target> [WIDGETS] SOURCES ... [DEPS ...])
#   orv_program(<target> SOURCES ... [DEPS ...])
#   orv_benchmark(<target> SOURCES ... [DEPS ...])
#
# Includes are written from the repository root ("platform/cp932.h").
# Libraries marked QT use Qt Widgets and live in a folder named qt/; every
# other library stays free of Qt in its headers.

set(ORV_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)
cmake_path(NORMAL_PATH ORV_ROOT)

find_program(ORV_CCACHE ccache)
if(ORV_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  # ccache only caches builds that use precompiled headers with this
  # sloppiness; paths relative to the checkout let clones share the cache.
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros
      CCACHE_BASEDIR=${ORV_ROOT} CCACHE_NOHASHDIR=1 ${ORV_CCACHE})
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)

if(ORV_SANITIZE OR ORV_FUZZ)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
# ThreadSanitizer keeps shadow memory of its own and instruments the same
# loads and stores AddressSanitizer does: the two cannot share a program.
if(ORV_TSAN AND (ORV_SANITIZE OR ORV_FUZZ))
  message(FATAL_ERROR "ORV_TSAN cannot be combined with ORV_SANITIZE or ORV_FUZZ")
endif()
if(ORV_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
if(ORV_FUZZ)
  # Coverage for libFuzzer in every library; only the fuzzers link its main.
  add_compile_options(-fsanitize=fuzzer-no-link)
  add_custom_target(fuzz_targets)
endif()

if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # Clang warns where a class's function hides a base class's overload of
  # the same name, as the Qt widgets' event handlers do by design; GCC's
  # -Wall does not.
  add_compile_options(-Wno-overloaded-virtual)
  # ccache caches the compiles that use a clang precompiled header only when
  # the header carries no time stamp.
  add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
  if(ORV_SANITIZE AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 15)
    # Clang 14's AddressSanitizer checks stack use after return only when
    # ASAN_OPTIONS asks for it (detect_stack_use_after_return=1), and no run
    # of the suite does; the code every function carried for it cost a
    # twentieth of the test build's compile time. Clang 15 checks it by
    # default, so there it stays.
    add_compile_options(-fsanitize-address-use-after-return=never)
  endif()
endif()

# ORV_LINKER names the linker (-fuse-ld=): the test build links with lld,
# which takes a third of the CPU time of the default linker.
set(ORV_LINKER "" CACHE STRING "Linker for -fuse-ld= (empty: the compiler's default)")
if(ORV_LINKER)
  add_link_options(-fuse-ld=${ORV_LINKER})
else()
  # Relative relocations packed into a table of bits: a sanitizer build's
  # test programs carried millions of them, a third of each file. Only the
  # default linker: lld 14 and mold 1.10 pack them without the version note
  # glibc asks for, and their programs do not start.
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" ORV_HAVE_PACKED_RELOCS)
  if(ORV_HAVE_PACKED_RELOCS)
    add_link_options(-Wl,-z,pack-relative-relocs)
  endif()
endif()

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# A sanitizer build's program links take gigabytes each: as many of them at
# once as compiles ran out of memory (the linker killed) on a 24 GB machine.
# Links share a pool of one per 3 GB of memory.
cmake_host_system_information(RESULT ORV_MEMORY_MB QUERY TOTAL_PHYSICAL_MEMORY)
math(EXPR ORV_LINK_JOBS "${ORV_MEMORY_MB} / 3072")
if(ORV_LINK_JOBS LESS 1)
  set(ORV_LINK_JOBS 1)
endif()
set_property(GLOBAL APPEND PROPERTY JOB_POOLS orv_link=${ORV_LINK_JOBS})
set(CMAKE_JOB_POOL_LINK orv_link)

set(ORV_QT_PCH
  <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QVector>
  <QtGui/QPainter> <QtGui/QFont> <QtGui/QColor> <QtGui/QImage>
  <QtWidgets/QWidget> <QtWidgets/QDialog> <QtWidgets/QLayout>
  <QtWidgets/QLabel> <QtWidgets/QPushButton> <QtWidgets/QMainWindow>
  <QtWidgets/QApplication>)

# The standard library's headers that the sources include most, for the
# precompiled headers of the targets without Qt: a unit of those spent a
# fifth of its time parsing them. Only headers that never change belong in a
# precompiled header: one that changed would rebuild every unit of its kind.
set(ORV_STD_PCH
  <algorithm> <array> <atomic> <cctype> <chrono> <climits> <cmath> <cstddef>
  <cstdint> <cstdio> <cstdlib> <cstring> <deque> <filesystem> <fstream>
  <functional> <initializer_list> <iterator> <limits> <map> <memory> <mutex>
  <new> <numbers> <optional> <random> <set> <span> <sstream> <stdexcept>
  <string> <string_view> <system_error> <thread> <tuple> <type_traits>
  <unordered_map> <unordered_set> <utility> <vector>)

# Each kind of precompiled header is made once, by a small host target, and
# every target of that kind reuses it, however few its sources: in a
# sanitizer build one is 150 MB, and one per target took gigabytes of disk.
# The compilers take a precompiled header only where it was made for the
# same code model, so libraries that link Qt (-fPIC) and programs (-fPIE,
# also the compiler's default) have hosts of their own; Qt's headers ask for
# -fPIC, so a target of the kinds without Qt must not link Qt (the compiler
# refuses their header there). The kinds:
#   core        libraries and fuzz entries without Qt: the standard headers
#   gtest       test programs without Qt: GoogleTest and the standard headers
#   qt_library  libraries that link Qt: Qt's most used headers
#   qt_program  programs and widget tests that link Qt: the same
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/orv_pch_host.cpp
     CONTENT "int main() { return 0; }\n")

function(orv_shared_pch target kind)
  get_target_property(own_pch ${target} PRECOMPILE_HEADERS)
  get_target_property(reused_pch ${target} PRECOMPILE_HEADERS_REUSE_FROM)
  if(own_pch OR reused_pch)
    # A target with a precompiled header of its own (the journeys') keeps it.
    return()
  endif()
  set(host orv_pch_${kind})
  if(NOT TARGET ${host})
    if(kind STREQUAL "qt_program")
      add_executable(${host} ${CMAKE_BINARY_DIR}/orv_pch_host.cpp)
      set_target_properties(${host} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/pch)
    else()
      add_library(${host} STATIC ${CMAKE_BINARY_DIR}/orv_pch_host.cpp)
    endif()
    if(kind STREQUAL "gtest")
      target_link_libraries(${host} PRIVATE GTest::gtest)
      target_precompile_headers(${host} PRIVATE <gtest/gtest.h> ${ORV_STD_PCH})
    elseif(kind STREQUAL "core")
      target_precompile_headers(${host} PRIVATE ${ORV_STD_PCH})
    else()
      target_link_libraries(${host} PRIVATE Qt6::Widgets Qt6::Gui Qt6::Core)
      target_precompile_headers(${host} PRIVATE ${ORV_QT_PCH})
    endif()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${host})
endfunction()

# Unity builds: a target's sources are compiled a batch at a time, each batch
# as one unit, so the headers every source includes (Qt, GoogleTest, the
# document) are parsed once per batch instead of once per source; in the
# sanitizer build that was most of the build's time. ORV_UNITY_BATCH sources
# go in one unit (8 took half the CPU time of one source a unit, 4 two thirds
# of it). Sources that cannot share a unit (names of their own that another
# source of the target also defines) are listed in cmake/unity_alone.cmake;
# those of them that compile with each other share units of their own
# (cmake/unity_packs.cmake, written by scripts/unity_packs.py), the rest are
# compiled on their own. The batches are made here (CMake's GROUP mode), in
# the order of the target's sources, as CMake's own batches were. Test
# programs keep 8 too: with the shared precompiled headers, units of 16 took
# more CPU time than units of 8 (seven test programs: 218 against 170 CPU-s
# with clang), and sent thirteen more sources to units of their own.
option(ORV_UNITY_BUILD "Compile each target's sources in batches (unity build)" ON)
set(ORV_UNITY_BATCH 8 CACHE STRING "Sources in one unit of a unity build")
set(ORV_UNITY_TEST_BATCH 8 CACHE STRING "Sources in one unit of a test program's unity build")
include(${CMAKE_CURRENT_LIST_DIR}/unity_alone.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/unity_packs.cmake)
foreach(entry IN LISTS ORV_UNITY_PACKS)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 pack_target)
  list(GET fields 1 pack_source)
  list(GET fields 2 pack_number)
  set(ORV_UNITY_PACK_${pack_target}/${pack_source} ${pack_number})
endforeach()

function(orv_unity target)
  set(size ${ORV_UNITY_BATCH})
  if(ARGC GREATER 1)
    set(size ${ARGV1})
  endif()
  if(NOT ORV_UNITY_BUILD)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  get_target_property(sources ${target} SOURCES)
  set(batch 0)
  set(in_batch 0)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\$<" OR NOT source MATCHES "\\.(cpp|cxx|cc)$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
               NORMALIZE OUTPUT_VARIABLE path)
    cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${ORV_ROOT})
    if(path IN_LIST ORV_UNITY_ALONE)
      set(pack "${ORV_UNITY_PACK_${target}/${path}}")
      if(pack)
        set_source_files_properties(${source} PROPERTIES UNITY_GROUP ${target}_pack${pack})
      endif()
      continue()
    endif()
    set_source_files_properties(${source} PROPERTIES UNITY_GROUP ${target}_${batch})
    math(EXPR in_batch "${in_batch} + 1")
    if(in_batch EQUAL size)
      math(EXPR batch "${batch} + 1")
      set(in_batch 0)
    endif()
  endforeach()
endfunction()

function(orv_use_qt target)
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  target_link_libraries(${target} PUBLIC Qt6::Widgets Qt6::Gui Qt6::Core)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    orv_shared_pch(${target} qt_program)
  else()
    orv_shared_pch(${target} qt_library)
  endif()
endfunction()

function(orv_library target)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${ORV_ROOT})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  if(ARG_QT)
    orv_use_qt(${target})
  else()
    orv_shared_pch(${target} core)
  endif()
  orv_unity(${target})
endfunction()

# Each test writes its cases' results to <build>/test-results/<test>.xml,
# which scripts/test.sh and scripts/repeat_tests.sh read for the cases that
# skipped and why and for the cases that failed (one test program holds many
# cases, and ctest sees only the program's exit).
function(orv_test_results)
  foreach(test IN LISTS ARGN)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
      "GTEST_OUTPUT=xml:${CMAKE_BINARY_DIR}/test-results/${test}.xml")
  endforeach()
endfunction()

# Tests on the test X server (ORV_GL_DISPLAY): they run one at a time, since
# the X server has one input focus and one pointer that each of them moves,
# on Qt's xcb platform, and report themselves skipped (77) when there is no
# server.
function(orv_on_x_server)
  set_tests_properties(${ARGN} PROPERTIES SKIP_RETURN_CODE 77 RESOURCE_LOCK orv_x_server)
  set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT_MODIFICATION
    "ORV_GL_TEST=set:1" "QT_QPA_PLATFORM=set:xcb" "ASAN_OPTIONS=set:detect_leaks=0")
endfunction()

# Tests of what only a window manager shows (the stacking it decides, the
# frame it puts round a window, the window it gives the focus): they run on
# the X server that scripts/test.sh starts with one (ORV_WM_DISPLAY, Qt's
# xcb platform; start_xvfb_with_wm in scripts/common.sh), one at a time, and
# report themselves skipped (77) when there is none. They are built on
# orv_qt_test_main, which reads ORV_WM_TEST.
function(orv_under_window_manager)
  set_tests_properties(${ARGN} PROPERTIES SKIP_RETURN_CODE 77 RESOURCE_LOCK orv_wm_server)
  set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT_MODIFICATION
    "ORV_WM_TEST=set:1" "QT_QPA_PLATFORM=set:xcb" "ASAN_OPTIONS=set:detect_leaks=0")
endfunction()

# One test executable per library; its tests/data folder is ORV_TEST_DATA_DIR.
# ON_DISPLAY names GoogleTest patterns of widget cases that need a real
# window system (window activation, keyboard focus, the pointer): they run
# as the test <target>_on_display on the test X server, the rest offscreen.
# UNDER_WM names the patterns of widget cases that need a window manager
# besides (orv_under_window_manager): they run as the test
# <target>_under_wm; a pattern may be in both lists.
function(orv_tests target)
  if(NOT ORV_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "WIDGETS;GL" "" "SOURCES;DEPS;ON_DISPLAY;UNDER_WM" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE ${ORV_ROOT})
  target_compile_definitions(${target} PRIVATE
    ORV_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set(env "LC_ALL=C.UTF-8"
          "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
          "XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config/${target}")
  # OpenGL tests run on the xcb platform on the X server scripts/test.sh
  # starts (ORV_GL_DISPLAY); orv_qt_test_main says so and reports the
  # test as skipped (77) when there is none.
  set(x_env ${env} "QT_QPA_PLATFORM=xcb" "ORV_GL_TEST=1" "ASAN_OPTIONS=detect_leaks=0")
  if(ARG_GL)
    orv_use_qt(${target})
    target_link_libraries(${target} PRIVATE orv_qt_test_main)
    set(env ${x_env})
  elseif(ARG_WIDGETS)
    # Widget tests run offscreen; QApplication is made by orv_qt_test_main.
    orv_use_qt(${target})
    target_link_libraries(${target} PRIVATE orv_qt_test_main)
    list(APPEND env "QT_QPA_PLATFORM=offscreen"
                    "ASAN_OPTIONS=detect_leaks=0")
  else()
    target_link_libraries(${target} PRIVATE GTest::gtest_main)
    orv_shared_pch(${target} gtest)
  endif()
  orv_unity(${target} ${ORV_UNITY_TEST_BATCH})
  if((ARG_ON_DISPLAY OR ARG_UNDER_WM) AND NOT ARG_WIDGETS)
    message(FATAL_ERROR "orv_tests(${target}): ON_DISPLAY and UNDER_WM are for WIDGETS tests")
  endif()
  set(elsewhere ${ARG_ON_DISPLAY} ${ARG_UNDER_WM})
  if(elsewhere)
    list(REMOVE_DUPLICATES elsewhere)
    list(JOIN elsewhere ":" elsewhere)
    add_test(NAME ${target} COMMAND ${target} --gtest_filter=-${elsewhere})
  else()
    add_test(NAME ${target} COMMAND ${target})
  endif()
  if(ARG_ON_DISPLAY)
    list(JOIN ARG_ON_DISPLAY ":" on_display)
    add_test(NAME ${target}_on_display COMMAND ${target} --gtest_filter=${on_display})
    set_tests_properties(${target}_on_display PROPERTIES ENVIRONMENT "${x_env}")
    orv_on_x_server(${target}_on_display)
    orv_test_results(${target}_on_display)
  endif()
  if(ARG_UNDER_WM)
    list(JOIN ARG_UNDER_WM ":" under_wm)
    add_test(NAME ${target}_under_wm COMMAND ${target} --gtest_filter=${under_wm})
    set_tests_properties(${target}_under_wm PROPERTIES ENVIRONMENT "${env}")
    orv_under_window_manager(${target}_under_wm)
    orv_test_results(${target}_under_wm)
  endif()
  set_tests_properties(${target} PROPERTIES ENVIRONMENT "${env}")
  orv_test_results(${target})
  if(ARG_GL)
    orv_on_x_server(${target})
  endif()
endfunction()

function(orv_program target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE ${ORV_ROOT})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS})
  orv_use_qt(${target})
endfunction()

function(orv_benchmark target)
  if(NOT ORV_BUILD_BENCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE ${ORV_ROOT})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} benchmark::benchmark_main)
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# A libFuzzer target over one reader of outside bytes (fuzz/README.md):
#
#   orv_fuzz_target(<name> SOURCES <name>_fuzz.cpp DEPS ...)
#
# The source defines LLVMFuzzerTestOneInput. With ORV_FUZZ (clang, see
# scripts/fuzz.sh) it becomes the fuzzer fuzz_<name> in <build>/fuzz. In the
# ordinary test build every target's source is compiled once, its entry
# renamed to orv_fuzz_entry_<name>, and all of them are linked into the one
# program fuzz_replay_all (fuzz/replay_main.cpp, a table of the entries);
# the test fuzz_replay_<name> runs it on <name> with every file of
# fuzz/corpus/<name>/, so each input that ever made it fail is checked
# without running a fuzzer. One program instead of one per target: their
# links were a tenth of the test build.
function(orv_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(ORV_FUZZ)
    set(target fuzz_${name})
    add_executable(${target} ${ARG_SOURCES})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzz_targets ${target})
    target_include_directories(${target} PRIVATE ${ORV_ROOT})
    target_link_libraries(${target} PRIVATE ${ARG_DEPS})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    return()
  endif()
  if(NOT ORV_BUILD_TESTS)
    return()
  endif()
  if(NOT name MATCHES "^[A-Za-z0-9_]+$")
    message(FATAL_ERROR "orv_fuzz_target: ${name} must be a C identifier")
  endif()
  set(replay fuzz_replay_all)
  if(NOT TARGET ${replay})
    # The entries' table is written when the build is generated, after every
    # folder has named its targets.
    set(table ${CMAKE_BINARY_DIR}/fuzz_replay/fuzz_replay_entries.inc)
    file(GENERATE OUTPUT ${table} CONTENT
      "ORV_FUZZ_ENTRY($<JOIN:$<TARGET_PROPERTY:${replay},ORV_FUZZ_ENTRIES>,)\nORV_FUZZ_ENTRY(>)\n")
    add_executable(${replay} ${ORV_ROOT}/fuzz/replay_main.cpp)
    target_include_directories(${replay} PRIVATE ${CMAKE_BINARY_DIR}/fuzz_replay)
    target_compile_definitions(${replay} PRIVATE ORV_FUZZ_REPLAY_ENTRIES="fuzz_replay_entries.inc")
    set_target_properties(${replay} PROPERTIES
      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz ORV_FUZZ_ENTRIES "")
  endif()
  get_target_property(entries ${replay} ORV_FUZZ_ENTRIES)
  if(name IN_LIST entries)
    message(FATAL_ERROR "orv_fuzz_target: ${name} is named twice")
  endif()
  set_property(TARGET ${replay} APPEND PROPERTY ORV_FUZZ_ENTRIES ${name})
  # An object library per target: two targets may share one source.
  set(entry fuzz_entry_${name})
  add_library(${entry} OBJECT ${ARG_SOURCES})
  target_include_directories(${entry} PRIVATE ${ORV_ROOT})
  target_link_libraries(${entry} PRIVATE ${ARG_DEPS})
  target_compile_definitions(${entry} PRIVATE LLVMFuzzerTestOneInput=orv_fuzz_entry_${name})
  orv_shared_pch(${entry} core)
  target_sources(${replay} PRIVATE $<TARGET_OBJECTS:${entry}>)
  target_link_libraries(${replay} PRIVATE ${ARG_DEPS})
  set(test fuzz_replay_${name})
  add_test(NAME ${test} COMMAND ${replay} ${name} ${ORV_ROOT}/fuzz/corpus/${name})
  set_tests_properties(${test} PROPERTIES ENVIRONMENT
    "LC_ALL=C.UTF-8;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config/${test}")
endfunction()
