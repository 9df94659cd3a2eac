# Tests never touch the real user's settings or desktop: each run gets a private home.
set(ROBIK_TEST_HOME ${CMAKE_BINARY_DIR}/test-home)

# robik_add_test(NAME name SOURCES ... LIBS ... [WIDGETS] [OWN_MAIN])
# One GoogleTest program, one ctest entry, run on Qt's offscreen platform in the private home.
# The shared main makes a QGuiApplication (a QApplication with WIDGETS) before the tests run.
function(robik_add_test)
  cmake_parse_arguments(T "WIDGETS;OWN_MAIN" "NAME" "SOURCES;LIBS" ${ARGN})
  if(T_WIDGETS AND NOT ROBIK_WIDGETS)
    return()
  endif()
  find_package(GTest REQUIRED)
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock Qt6::Test)
  if(T_WIDGETS AND NOT T_OWN_MAIN)
    target_link_libraries(${T_NAME} PRIVATE robik_test_main_widgets)
  elseif(NOT T_OWN_MAIN)
    target_link_libraries(${T_NAME} PRIVATE robik_test_main)
  endif()
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_definitions(${T_NAME} PRIVATE
    ROBIK_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    ROBIK_DIST_DIR="${ROBIK_DIST_DIR}")
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set_tests_properties(${T_NAME} PROPERTIES
    TIMEOUT 600
    ENVIRONMENT "HOME=${ROBIK_TEST_HOME};XDG_CONFIG_HOME=${ROBIK_TEST_HOME}/.config;XDG_DATA_HOME=${ROBIK_TEST_HOME}/.local/share;XDG_CACHE_HOME=${ROBIK_TEST_HOME}/.cache;QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endfunction()
