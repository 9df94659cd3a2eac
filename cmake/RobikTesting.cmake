# Tests never touch the real user's settings or desktop: each run gets a private home.
set(ROBIK_TEST_HOME ${CMAKE_BINARY_DIR}/test-home)

# robik_add_test(NAME name SOURCES ... LIBS ... [WIDGETS] [OWN_MAIN] [ENV VAR=value ...])
# One GoogleTest program with one ctest entry per test case (program.Suite.Case), run on Qt's
# offscreen platform in the private home, with the variables of ENV besides.
# The shared main makes a QGuiApplication (a QApplication with WIDGETS) before the tests run.
function(robik_add_test)
  cmake_parse_arguments(T "WIDGETS;OWN_MAIN" "NAME" "SOURCES;LIBS;ENV" ${ARGN})
  # Every test source is recorded, built or not, so that robik_check_tests finds the test files
  # no program holds; the programs this build defines are what ctest has to list.
  foreach(source IN LISTS T_SOURCES)
    get_filename_component(source ${source} ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY ROBIK_TEST_SOURCES ${source})
  endforeach()
  if(T_WIDGETS AND NOT ROBIK_WIDGETS)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY ROBIK_TEST_PROGRAMS ${T_NAME})
  find_package(GTest REQUIRED)
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock Qt6::Test)
  if(T_WIDGETS AND NOT T_OWN_MAIN)
    target_link_libraries(${T_NAME} PRIVATE robik_test_main_widgets)
  elseif(NOT T_OWN_MAIN)
    target_link_libraries(${T_NAME} PRIVATE robik_test_main)
  endif()
  if(ROBIK_SANITIZE_KIND STREQUAL "thread")
    target_sources(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests/qthread_tsan.cpp)
    target_link_libraries(${T_NAME} PRIVATE ${CMAKE_DL_LIBS})
  endif()
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_definitions(${T_NAME} PRIVATE
    ROBIK_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    ROBIK_DIST_DIR="${ROBIK_DIST_DIR}")
  # Each case is a ctest entry of its own (program.Suite.Case), listed after the build. The
  # environment goes in through the command that starts each case and the listing: a list of
  # variables handed to gtest_discover_tests as a property is split at its semicolons.
  set(environment
    HOME=${ROBIK_TEST_HOME}
    XDG_CONFIG_HOME=${ROBIK_TEST_HOME}/.config
    XDG_DATA_HOME=${ROBIK_TEST_HOME}/.local/share
    XDG_CACHE_HOME=${ROBIK_TEST_HOME}/.cache
    QT_QPA_PLATFORM=offscreen
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    TSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/tsan-suppressions.txt:second_deadlock_stack=1
    ${T_ENV})
  # gtest_discover_tests puts the target's emulator (CMake 3.25 on Debian 12) or its test launcher
  # (3.29 on) before the program; the other one is left unused.
  set_target_properties(${T_NAME} PROPERTIES
    CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${environment}"
    TEST_LAUNCHER "${CMAKE_COMMAND};-E;env;${environment}")
  include(GoogleTest)
  # Listing the cases under a sanitizer takes a while; the default of 5 s is too short. A case's
  # name is its own, without a dump of its parameter's bytes, which differ from build to build.
  gtest_discover_tests(${T_NAME}
    TEST_PREFIX "${T_NAME}."
    NO_PRETTY_TYPES
    NO_PRETTY_VALUES
    DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT 600)
endfunction()

# robik_check_tests(DIRS dir ...): called once every test folder is added. Stops the configuration
# when a folder of tests/ with a CMakeLists.txt is not among DIRS or a *_test.cpp under tests/ is
# in no program, and writes the programs defined to test-programs.txt, which the test command
# compares with the programs of the cases ctest lists, so no test program drops out unnoticed.
function(robik_check_tests)
  cmake_parse_arguments(C "" "" "DIRS" ${ARGN})
  set(tests_dir ${PROJECT_SOURCE_DIR}/tests)
  file(GLOB folder_lists RELATIVE ${tests_dir} CONFIGURE_DEPENDS ${tests_dir}/*/CMakeLists.txt)
  foreach(folder_list IN LISTS folder_lists)
    get_filename_component(folder ${folder_list} DIRECTORY)
    if(NOT folder IN_LIST C_DIRS)
      message(FATAL_ERROR "tests/${folder} is not in the test folders of tests/CMakeLists.txt")
    endif()
  endforeach()
  get_property(sources GLOBAL PROPERTY ROBIK_TEST_SOURCES)
  file(GLOB_RECURSE test_files CONFIGURE_DEPENDS ${tests_dir}/*_test.cpp)
  foreach(test_file IN LISTS test_files)
    if(NOT test_file IN_LIST sources)
      message(FATAL_ERROR "${test_file} is in no test program")
    endif()
  endforeach()
  get_property(programs GLOBAL PROPERTY ROBIK_TEST_PROGRAMS)
  list(SORT programs)
  list(JOIN programs "\n" text)
  file(WRITE ${CMAKE_BINARY_DIR}/test-programs.txt "${text}\n")
endfunction()
