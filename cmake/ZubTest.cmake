# GoogleTest from Debian's source package, built for every target with the
# same flags as the product.
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# zub_add_gtest(NAME SOURCES ... LIBS ... [EMULATOR cmd ...] [ENV VAR=VALUE ...]
#               [TIMEOUT seconds])
# One test program, one ctest entry. Under Wine a crashed process may exit 0
# and a failed assertion may crash it, so a run is judged by GoogleTest's own
# summary lines, not by the exit code.
function(zub_add_gtest name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;EMULATOR;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  if(T_EMULATOR)
    add_test(NAME ${name} COMMAND ${T_EMULATOR} $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  set_tests_properties(${name} PROPERTIES
    PASS_REGULAR_EXPRESSION "\\[  PASSED  \\]"
    FAIL_REGULAR_EXPRESSION "\\[  FAILED  \\];ERROR: AddressSanitizer;runtime error:"
    TIMEOUT ${T_TIMEOUT}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  if(T_ENV)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${T_ENV}")
  endif()
endfunction()

# zub_glob_sources(<out> <dir> <pattern>)
# The sources of a folder that this target builds. A source whose first line
# starts with "// Windows only" needs Win32 and is left out of native builds;
# all others are portable and built everywhere.
function(zub_glob_sources out dir pattern)
  file(GLOB files CONFIGURE_DEPENDS ${dir}/${pattern})
  set(kept)
  foreach(f ${files})
    file(STRINGS ${f} first LIMIT_COUNT 1)
    if(first MATCHES "^// Windows only" AND NOT ZUB_WINDOWS)
      continue()
    endif()
    list(APPEND kept ${f})
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

# zub_folder_tests(<folder> LIBS ...): every *_test.cpp of tests/<folder>
# becomes one test program, <folder>_tests.
function(zub_folder_tests folder)
  cmake_parse_arguments(F "" "" "LIBS" ${ARGN})
  zub_glob_sources(srcs ${CMAKE_CURRENT_SOURCE_DIR} "*_test.cpp")
  if(srcs)
    zub_add_gtest(${folder}_tests SOURCES ${srcs} LIBS ${F_LIBS})
  endif()
endfunction()
