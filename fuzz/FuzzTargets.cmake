# The fuzz harnesses, one per reader: fuzz_<target>.cpp.
set(DOZUVOZE_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
set(DOZUVOZE_FUZZ_TARGETS slide slidelib imagelib extension imageplugin slidetext)

# Links a harness executable with what its target reads.
function(dozuvoze_link_fuzz_harness executable target)
  target_sources(${executable} PRIVATE ${DOZUVOZE_FUZZ_DIR}/fuzz_${target}.cpp ${DOZUVOZE_FUZZ_DIR}/FuzzSupport.cpp)
  target_include_directories(${executable} PRIVATE ${DOZUVOZE_FUZZ_DIR})
  target_link_libraries(${executable} PRIVATE DoZuvoze::DoZuvoze dozuvoze-support Qt5::Core Qt5::Gui)
  # The image plugin's handler is compiled into its harness, without the plugin around it.
  if(target STREQUAL "imageplugin")
    target_sources(${executable} PRIVATE ${DOZUVOZE_FUZZ_DIR}/../plugin/SlideImageHandler.cpp)
    target_include_directories(${executable} PRIVATE ${DOZUVOZE_FUZZ_DIR}/../plugin)
  endif()
endfunction()
