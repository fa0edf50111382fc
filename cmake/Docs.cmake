# The documentation's tools: a Python 3 for the manual page and the checks of
# docs/ (the standard library only, so any python3 does), and the `docs` target,
# the API reference of include/ by Doxygen, where doxygen is found.
if(Python3_EXECUTABLE)
  set(DOZUVOZE_DOCS_PYTHON ${Python3_EXECUTABLE})
else()
  find_program(DOZUVOZE_DOCS_PYTHON NAMES python3)
endif()
if(NOT DOZUVOZE_DOCS_PYTHON)
  message(STATUS "dozuvoze(1) and the documentation checks: not made (no python3)")
endif()

find_program(DOZUVOZE_DOXYGEN doxygen)
if(DOZUVOZE_DOXYGEN)
  set(DOZUVOZE_DOXYGEN_OUTPUT ${PROJECT_BINARY_DIR}/docs/api)
  configure_file(${PROJECT_SOURCE_DIR}/docs/Doxyfile.in ${PROJECT_BINARY_DIR}/docs/Doxyfile @ONLY)
  add_custom_target(docs
    COMMAND ${DOZUVOZE_DOXYGEN} ${PROJECT_BINARY_DIR}/docs/Doxyfile
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "API reference of include/ (Doxygen; every warning fails)"
    VERBATIM)
  # The suite holds it too, so that an undocumented public name fails the tests.
  if(BUILD_TESTING)
    add_test(NAME dozuvoze-api-reference COMMAND ${DOZUVOZE_DOXYGEN} ${PROJECT_BINARY_DIR}/docs/Doxyfile
             WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  endif()
else()
  message(STATUS "API reference (target docs): not available (no doxygen)")
endif()
