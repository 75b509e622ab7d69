# Included by ctest before it runs the tests: adds one test per test suite of
# a GoogleTest program, each running the suite's cases in one process. A
# process per case would cost its start and, under AddressSanitizer, its leak
# check at exit for every case. The suites are listed again whenever the
# program is newer than the list.

# kit_register_suites(<program> <list file> <working directory> <labels>)
function(kit_register_suites program list_file working_dir labels)
  get_filename_component(name "${program}" NAME)
  if(NOT EXISTS "${program}")
    # Not built here (the ThreadSanitizer build builds only the threaded
    # tests): a test that fails if it is ever selected.
    add_test("${name}_NOT_BUILT" "${name}_NOT_BUILT")
    return()
  endif()
  if(NOT EXISTS "${list_file}" OR "${program}" IS_NEWER_THAN "${list_file}")
    execute_process(COMMAND "${program}" --gtest_list_tests
                    WORKING_DIRECTORY "${working_dir}"
                    OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status
                    TIMEOUT 60)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${program} --gtest_list_tests failed (${status}):\n${listing}${errors}")
    endif()
    # A suite is an unindented line ending in a dot, perhaps followed by a
    # comment naming its type parameter; the indented lines are its cases.
    string(REPLACE ";" " " listing "${listing}")
    string(REPLACE "\n" ";" lines "${listing}")
    set(script "")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "^([^ #]+)\\.( +#.*)?$")
        continue()
      endif()
      set(suite "${CMAKE_MATCH_1}")
      if(NOT suite MATCHES "^DISABLED_")
        set(test "${suite}.*")
        string(APPEND script
          "add_test([=[${test}]=] [=[${program}]=] [=[--gtest_filter=${test}]=])\n"
          "set_tests_properties([=[${test}]=] PROPERTIES WORKING_DIRECTORY [=[${working_dir}]=]"
          " SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==] LABELS [=[${labels}]=])\n")
      endif()
    endforeach()
    if(script STREQUAL "")
      message(FATAL_ERROR "${program} --gtest_list_tests names no test suite:\n${listing}")
    endif()
    file(WRITE "${list_file}.tmp" "${script}")
    file(RENAME "${list_file}.tmp" "${list_file}")
  endif()
  include("${list_file}")
endfunction()
