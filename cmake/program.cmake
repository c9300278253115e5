# A program of the road: its code in LIBRARY (so that tests can run it whole in one process),
# main.cpp around it, installed beside the others, and its libFuzzer target fuzz_PROGRAM.cpp
# where it has one. SOURCES make the library; LINKS are what it builds on.
function(brx_add_program program library)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "SOURCES;LINKS")
  add_library(${library} STATIC ${arg_SOURCES})
  target_include_directories(${library} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${library} PUBLIC ${arg_LINKS})
  add_executable(${program} main.cpp)
  target_link_libraries(${program} PRIVATE ${library} brx_usage)
  install(TARGETS ${program} DESTINATION ${BRX_INSTALL_DIR})
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_${program}.cpp)
    brx_add_fuzz_target(fuzz_${program} ${library})
  endif()
endfunction()
