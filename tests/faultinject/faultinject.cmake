# The fault shim, preloaded into a process of its own, and the driver that runs
# one library writer in such a process. Included from tests/CMakeLists.txt.
enable_language(C)

add_library(dozuvoze-faultshim MODULE ${CMAKE_CURRENT_LIST_DIR}/faultshim.c)
# Preloaded into other programs, the shim carries no sanitizer runtime of its own.
set_property(TARGET dozuvoze-faultshim PROPERTY COMPILE_OPTIONS -Wall -Wextra -Wpedantic)
set_property(TARGET dozuvoze-faultshim PROPERTY LINK_OPTIONS "")
target_link_libraries(dozuvoze-faultshim PRIVATE ${CMAKE_DL_LIBS})

add_executable(dozuvoze-faultdriver ${CMAKE_CURRENT_LIST_DIR}/driver.cpp)
target_link_libraries(dozuvoze-faultdriver PRIVATE DoZuvoze::DoZuvoze Qt5::Core)

if(TARGET dozuvoze-faults)
  target_compile_definitions(dozuvoze-faults PRIVATE
    DOZUVOZE_FAULTSHIM_PATH="$<TARGET_FILE:dozuvoze-faultshim>"
    DOZUVOZE_FAULTDRIVER_PATH="$<TARGET_FILE:dozuvoze-faultdriver>")
  add_dependencies(dozuvoze-faults dozuvoze-faultshim dozuvoze-faultdriver)
  if(TARGET dozuvoze)
    add_dependencies(dozuvoze-faults dozuvoze)
  endif()
endif()

# The tool's render test makes the disk look full; its safety test holds it at
# its first write.
foreach(shim_test dozuvoze-tool_render dozuvoze-tool_safety)
  if(TARGET ${shim_test})
    target_compile_definitions(${shim_test} PRIVATE DOZUVOZE_FAULTSHIM_PATH="$<TARGET_FILE:dozuvoze-faultshim>")
    add_dependencies(${shim_test} dozuvoze-faultshim)
  endif()
endforeach()
