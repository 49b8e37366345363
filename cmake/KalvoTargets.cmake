# Helpers shared by every folder of the project.

add_custom_target(kalvo_modules)

# kalvo_module(NAME SOURCES...): a plug-in module library placed beside the
# program, linking only the framework.
function(kalvo_module name)
  add_library(${name} SHARED ${ARGN})
  target_link_libraries(${name} PRIVATE KalvoFramework)
  target_compile_definitions(${name} PRIVATE KALVO_MODULE_NAME="${name}"
                                             KALVO_MODULE_VERSION="${PROJECT_VERSION}")
  set_target_properties(${name} PROPERTIES PREFIX "lib")
  add_dependencies(kalvo_modules ${name})
endfunction()

# kalvo_test(NAME SOURCES... [LIBS libs...] [DATABASE])
# A GoogleTest binary. Every test runs offscreen (the test main sees to it), on SQLite. With DATABASE,
# the tests whose suite name starts with "Db" run a second time against the
# throwaway PostgreSQL server (label "postgres", prefix "pg.").
function(kalvo_test name)
  cmake_parse_arguments(KT "DATABASE" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${KT_SOURCES} ${KT_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE KalvoTestSupport ${KT_LIBS})
  add_dependencies(${name} kalvo_modules)
  # The modules are libraries the loader opens at run time: a test binary sees their classes but not their type
  # information at link time, which the sanitizer's dynamic-type check needs. The modules themselves keep the check.
  if(KALVO_SANITIZE)
    target_compile_options(${name} PRIVATE -fno-sanitize=vptr)
  endif()
  # One variable only: a list here would be split into property names. The
  # test main sets QT_QPA_PLATFORM=offscreen itself.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "KALVO_TEST_DB=sqlite" LABELS "sqlite"
    DISCOVERY_TIMEOUT 60)
  if(KT_DATABASE)
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      TEST_PREFIX "pg."
      TEST_FILTER "Db*"
      PROPERTIES ENVIRONMENT "KALVO_TEST_DB=postgres" LABELS "postgres"
      DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# kalvo_module_tree(NAME): the module library NAME from every unit below the
# calling folder, and one test binary from its tests/ folders.
function(kalvo_module_tree name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources EXCLUDE REGEX "/tests/")
  kalvo_module(${name} ${sources})
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/tests/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*/*/tests/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(tests)
    kalvo_test(${name}_tests DATABASE SOURCES ${tests})
  endif()
endfunction()
