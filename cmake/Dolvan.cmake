# Project helpers: one static library per folder, one test executable per tst_*.cpp.

# dolvan_library(<target> [DEPS <targets...>])
# Globs the folder's sources (recursively, CONFIGURE_DEPENDS) so that adding a file needs no
# edit here. A folder without sources yet becomes an INTERFACE library with the same deps.
function(dolvan_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  foreach(_ex IN LISTS ARG_EXCLUDE)
    list(FILTER _src EXCLUDE REGEX "${_ex}")
  endforeach()
  set(_has_cpp FALSE)
  foreach(_f IN LISTS _src)
    if(_f MATCHES "\\.cpp$")
      set(_has_cpp TRUE)
    endif()
  endforeach()
  if(_has_cpp)
    add_library(${target} STATIC ${_src})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# dolvan_tests(LIBS <targets...>)
# Every tst_<name>.cpp in the calling folder becomes an executable registered with CTest.
# Each test runs in a fresh temporary working folder with its own profile folder and the
# offscreen platform.
function(dolvan_tests)
  cmake_parse_arguments(ARG "" "TIMEOUT" "LIBS;EXTRA" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  file(RELATIVE_PATH _rel ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" _prefix "${_rel}")
  foreach(_t IN LISTS _tests)
    get_filename_component(_name ${_t} NAME_WE)
    string(REGEX REPLACE "^tst_" "" _short ${_name})
    set(_target "tst_${_prefix}_${_short}")
    add_executable(${_target} ${_t} ${ARG_EXTRA})
    target_include_directories(${_target} PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${_target} PRIVATE ${ARG_LIBS} Qt6::Test)
    add_test(NAME ${_prefix}/${_short}
             COMMAND ${CMAKE_SOURCE_DIR}/tests/support/run-in-temp $<TARGET_FILE:${_target}>)
    set_tests_properties(${_prefix}/${_short} PROPERTIES
             ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
             TIMEOUT ${ARG_TIMEOUT})
  endforeach()
endfunction()
