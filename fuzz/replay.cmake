# Every fuzz harness also builds as a plain program (replay_main.cpp) that runs
# it over its seed corpus and over the minimized regressions, so CTest replays
# them in every build, without libFuzzer. Included from tests/CMakeLists.txt.
include(${CMAKE_CURRENT_LIST_DIR}/FuzzTargets.cmake)

# Qt's own leaks (offscreen screens, fontconfig) stay out of the sanitizer
# builds' reports; the programs these tests start inherit the setting.
set(DOZUVOZE_HARDENING_TEST_ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
foreach(test dozuvoze-malformed dozuvoze-faults)
  if(TARGET ${test})
    set_tests_properties(${test} PROPERTIES ENVIRONMENT "${DOZUVOZE_HARDENING_TEST_ENVIRONMENT}")
  endif()
endforeach()

foreach(target ${DOZUVOZE_FUZZ_TARGETS})
  add_executable(dozuvoze-replay-${target} ${DOZUVOZE_FUZZ_DIR}/replay_main.cpp)
  dozuvoze_link_fuzz_harness(dozuvoze-replay-${target} ${target})
  add_test(NAME dozuvoze-fuzz-replay-${target}
           COMMAND dozuvoze-replay-${target} ${DOZUVOZE_FUZZ_DIR}/corpus/${target}
                   ${PROJECT_SOURCE_DIR}/tests/regressions/${target})
  set_tests_properties(dozuvoze-fuzz-replay-${target} PROPERTIES
    ENVIRONMENT "${DOZUVOZE_HARDENING_TEST_ENVIRONMENT}" TIMEOUT 600)
endforeach()

# Writes the seed corpora from the test-side writers:
#   dozuvoze-make-corpus <source dir>/fuzz/corpus
add_executable(dozuvoze-make-corpus ${DOZUVOZE_FUZZ_DIR}/make_corpus.cpp)
target_link_libraries(dozuvoze-make-corpus PRIVATE dozuvoze-testsupport)
