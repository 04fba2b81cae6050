# Helpers shared by every folder. Sources are globbed per folder, so adding a
# file needs no CMake edit; a folder without sources becomes an interface target.

set(MARV_SRC_ROOT ${PROJECT_SOURCE_DIR}/src)
set(MARV_WARNINGS -Wall -Wextra -Werror)

# The environment of every test run by CTest: the offscreen platform and the
# sanitizer options (leak suppressions; a UBSan report fails the test).
# intercept_tls_get_addr=0: clang 14's runtime takes a thread-local block that
# malloc happens to place 16 bytes into a page for the header an old glibc
# put there and reads a range from the words before it; the leak check at
# exit then dies scanning that range, now and then, with no leak at all.
# Without the interception those blocks are found as the heap blocks they are.
# XDG_RUNTIME_DIR empty: a desktop session's runtime folder is one for every
# test at once, and holds the loader socket of a program the developer runs;
# each test's loader socket goes into its own data folder instead.
set(MARV_TEST_ENV
  QT_QPA_PLATFORM=offscreen
  XDG_RUNTIME_DIR=
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0
  LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1)

# Precompiled headers: the Qt and GoogleTest headers take more than half of
# the time of a full build, so each target with several sources parses them
# once. A build through a compiler launcher (ccache) goes without them, so
# that its cache keeps working.
if(CMAKE_CXX_COMPILER_LAUNCHER)
  set(MARV_PCH OFF)
else()
  set(MARV_PCH ON)
endif()
set(MARV_PCH_CORE
  <algorithm> <array> <cstdint> <functional> <memory> <optional> <string> <vector>
  <QByteArray> <QCoreApplication> <QDir> <QFile> <QFileInfo> <QImage> <QObject>
  <QPainter> <QString> <QStringList> <QTimer> <QVariant>)
set(MARV_PCH_WIDGETS
  <QAction> <QApplication> <QCheckBox> <QComboBox> <QGroupBox> <QKeyEvent> <QLabel>
  <QLineEdit> <QMenu> <QMouseEvent> <QPushButton> <QTabWidget> <QWidget>)
set(MARV_PCH_TESTS <gtest/gtest.h> <QTemporaryDir>)

# marv_precompile(<target> [WIDGETS] [TESTS]): the common headers of a target
# with Qt Core and Gui, and with WIDGETS the widget headers, with TESTS the
# test framework's. There is one precompiled header of each kind, made by a
# target of its own that compiles nothing else (marv_pch_<kind>), so that a
# source of ours that fails to build takes no other target's header with it.
# Every target of a kind reuses it, so it must be compiled with the options
# and definitions the header was made with, or more (the compiler refuses a
# header made with others: -Winvalid-pch is an error here); the maker has the
# fewest its users have: Qt Core, Gui and Network (every library links the
# platform's), Widgets, the test framework and Qt Test as the kind says.
function(marv_precompile target)
  cmake_parse_arguments(ARG "WIDGETS;TESTS" "" "" ${ARGN})
  if(NOT MARV_PCH)
    return()
  endif()
  set(hdrs ${MARV_PCH_CORE})
  set(libs Qt6::Core Qt6::Gui Qt6::Network)
  set(kind core)
  if(ARG_WIDGETS)
    list(APPEND hdrs ${MARV_PCH_WIDGETS})
    list(APPEND libs Qt6::Widgets)
    string(APPEND kind _widgets)
  endif()
  if(ARG_TESTS)
    list(APPEND hdrs ${MARV_PCH_TESTS})
    list(APPEND libs GTest::gtest GTest::gmock)
    if(ARG_WIDGETS)
      list(APPEND libs Qt6::Test)
    endif()
    string(APPEND kind _tests)
  endif()
  # Folders that add compile options of their own (the fuzzer's coverage in
  # src/) get precompiled headers of their own, made in the folder.
  get_directory_property(folder_options COMPILE_OPTIONS)
  if(folder_options)
    string(MAKE_C_IDENTIFIER "${folder_options}" folder_key)
    string(TOLOWER "${folder_key}" folder_key)
    string(APPEND kind _${folder_key})
  endif()
  set(owner marv_pch_${kind})
  if(NOT TARGET ${owner})
    set(src ${CMAKE_CURRENT_BINARY_DIR}/${owner}.cpp)
    file(CONFIGURE OUTPUT ${src} CONTENT "// Only makes the precompiled header its kind's targets reuse.\n")
    add_library(${owner} OBJECT ${src})
    target_compile_options(${owner} PRIVATE ${MARV_WARNINGS})
    target_link_libraries(${owner} PRIVATE ${libs})
    target_precompile_headers(${owner} PRIVATE ${hdrs})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${owner})
endfunction()

# marv_library(<name> <dir> [LIBS <targets...>])
function(marv_library name dir)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB hdrs CONFIGURE_DEPENDS ${dir}/*.h)
  if(srcs)
    add_library(${name} STATIC ${srcs} ${hdrs})
    target_include_directories(${name} PUBLIC ${MARV_SRC_ROOT})
    target_compile_options(${name} PRIVATE ${MARV_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    list(LENGTH srcs count)
    if(count GREATER 2)
      if("Qt6::Widgets" IN_LIST ARG_LIBS)
        marv_precompile(${name} WIDGETS)
      else()
        marv_precompile(${name})
      endif()
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${MARV_SRC_ROOT})
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
  endif()
endfunction()

# marv_test(<name> <dir> [GUI] [ALONE <filter>] [LIBS <targets...>])
# One GoogleTest executable per folder; GUI tests get a QApplication on the
# offscreen platform, the others a QCoreApplication.
function(marv_test name dir)
  cmake_parse_arguments(ARG "GUI" "ALONE" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_compile_options(${name} PRIVATE ${MARV_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${dir})
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE marv_testmain_gui ${ARG_LIBS})
  else()
    target_link_libraries(${name} PRIVATE marv_testmain_core ${ARG_LIBS})
  endif()
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  if(ARG_GUI)
    marv_precompile(${name} WIDGETS TESTS)
  else()
    marv_precompile(${name} TESTS)
  endif()
  target_compile_definitions(${name} PRIVATE MARV_TESTS_DIR="${PROJECT_SOURCE_DIR}/tests")
  if(MARV_TEST_SHARDS GREATER 0)
    # Each executable runs as a few processes, each one shard of its tests:
    # in the sanitizer build starting a process costs more than most tests.
    # The tests ALONE names (a GoogleTest filter) run in a process of their
    # own: those on a real X server with a window manager, whose timing
    # under load other tests in the same process upset.
    set(rest "")
    if(ARG_ALONE)
      add_test(NAME ${name}.alone COMMAND ${name} --gtest_filter=${ARG_ALONE})
      set_tests_properties(${name}.alone PROPERTIES ENVIRONMENT "${MARV_TEST_ENV}" TIMEOUT 600 LABELS ${name})
      set(rest ";GTEST_FILTER=-${ARG_ALONE}")
    endif()
    math(EXPR last "${MARV_TEST_SHARDS} - 1")
    foreach(shard RANGE ${last})
      add_test(NAME ${name}.shard${shard} COMMAND ${name})
      set_tests_properties(${name}.shard${shard} PROPERTIES
        ENVIRONMENT "${MARV_TEST_ENV};GTEST_TOTAL_SHARDS=${MARV_TEST_SHARDS};GTEST_SHARD_INDEX=${shard}${rest}"
        TIMEOUT 1200 LABELS ${name})
    endforeach()
    return()
  endif()
  # Each test is labelled with its executable, so that `ctest -L test_pages`
  # runs the page tests here as in a sharded build. The time limit only
  # ends a test that hangs, soon enough to leave the rest of the run its
  # time: the longest tests take half a minute on a busy two-core machine.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT 300 LABELS ${name})
  # gtest_discover_tests hands its PROPERTIES on as one flat list of names and
  # values, so of a list value such as ENVIRONMENT only the first entry stays
  # and the others are taken for names and values of their own. The
  # environment is set by a script CTest runs after the discovery instead,
  # on the tests it found.
  set(env_script ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
  file(WRITE ${env_script}
    "if(DEFINED ${name}_TESTS)\n"
    "  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT [==[${MARV_TEST_ENV}]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${env_script})
endfunction()

# marv_bench(<name> <source> [LIBS <targets...>])
function(marv_bench name src)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${src})
  target_compile_options(${name} PRIVATE ${MARV_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
endfunction()
