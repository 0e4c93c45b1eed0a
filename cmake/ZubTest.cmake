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
  # SCOPED_TRACE starts a thread in GoogleTest on Windows, after which 32-bit
  # Wine under qemu crashes at random: a test puts its case into the
  # assertion's message instead.
  foreach(src ${T_SOURCES})
    get_filename_component(path ${src} ABSOLUTE)
    if(EXISTS ${path})
      file(STRINGS ${path} traced REGEX "SCOPED_TRACE *\\(")
      if(traced)
        message(FATAL_ERROR "${path} uses SCOPED_TRACE; put the case into the assertion's message")
      endif()
    endif()
  endforeach()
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

# zub_glob_sources(<out> <dir> <pattern> [WINDOWS_ONLY <file> ...])
# The sources of a folder that this target builds: every file of <dir> that
# matches <pattern>, less on a native build the files named after WINDOWS_ONLY
# (names relative to <dir>). A named file that does not exist stops the
# configuration, so a renamed source cannot slip into the native build.
function(zub_glob_sources out dir pattern)
  cmake_parse_arguments(G "" "" "WINDOWS_ONLY" ${ARGN})
  file(GLOB files CONFIGURE_DEPENDS ${dir}/${pattern})
  foreach(w ${G_WINDOWS_ONLY})
    if(NOT EXISTS ${dir}/${w})
      message(FATAL_ERROR "WINDOWS_ONLY names ${w}, which is not in ${dir}")
    endif()
    if(NOT ZUB_WINDOWS)
      list(REMOVE_ITEM files ${dir}/${w})
    endif()
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# zub_folder_tests(<folder> LIBS ... [WINDOWS_ONLY <file> ...]): every
# *_test.cpp of tests/<folder> becomes one test program, <folder>_tests; the
# files named after WINDOWS_ONLY are left out of native builds.
function(zub_folder_tests folder)
  cmake_parse_arguments(F "" "" "LIBS;WINDOWS_ONLY" ${ARGN})
  zub_glob_sources(srcs ${CMAKE_CURRENT_SOURCE_DIR} "*_test.cpp" WINDOWS_ONLY ${F_WINDOWS_ONLY})
  if(srcs)
    zub_add_gtest(${folder}_tests SOURCES ${srcs} LIBS ${F_LIBS})
  endif()
endfunction()
