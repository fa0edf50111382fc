# The fuzz harnesses, one per reader: fuzz_<target>.cpp. The tool's own parsers
# join when the tool's core library provides them.
set(DOZUVOZE_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
set(DOZUVOZE_FUZZ_TARGETS slide slidelib imagelib)
if(TARGET dozuvoze-toolcore AND EXISTS ${PROJECT_SOURCE_DIR}/tools/SlideInfo.h
   AND EXISTS ${PROJECT_SOURCE_DIR}/tools/ImageLibReader.h)
  list(APPEND DOZUVOZE_FUZZ_TARGETS toolparse)
endif()

# Links a harness executable with what its target reads.
function(dozuvoze_link_fuzz_harness executable target)
  target_sources(${executable} PRIVATE ${DOZUVOZE_FUZZ_DIR}/fuzz_${target}.cpp ${DOZUVOZE_FUZZ_DIR}/FuzzSupport.cpp)
  target_include_directories(${executable} PRIVATE ${DOZUVOZE_FUZZ_DIR})
  target_link_libraries(${executable} PRIVATE DoZuvoze::DoZuvoze Qt5::Core Qt5::Gui)
  if(target STREQUAL "toolparse")
    target_include_directories(${executable} PRIVATE ${PROJECT_SOURCE_DIR}/tools)
    target_link_libraries(${executable} PRIVATE dozuvoze-toolcore)
  endif()
endfunction()
