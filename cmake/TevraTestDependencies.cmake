# What the tests may link and must name. Qt Network for the tests alone
# (tevra_check_test_only_modules), and for tools/check/check_test_links.py
# the libraries each joined test links (tevra_write_test_links).

# Qt Network is linked by the tests alone: the programs talk over sockets of
# their own (platform/ipc), and only tests use Qt's QLocalSocket as an
# independent client of them. A library or program that reached it would
# load Qt Network and its chain of libraries at every start, so the
# configuration stops there and names it.
function(tevra_check_test_only_modules)
    tevra_targets_under(${CMAKE_SOURCE_DIR} targets)
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|INTERFACE_LIBRARY)$")
            continue()
        endif()
        get_target_property(test_program ${target} TEVRA_TEST_PROGRAM)
        if(test_program)
            continue()
        endif()
        tevra_links_to(${target} "Qt6::Network" uses_network)
        if(uses_network)
            message(FATAL_ERROR "${target} links Qt Network, which only tests may link.")
        endif()
    endforeach()
endfunction()

# For tools/check/check_test_links.py: test-links/libraries.txt names each
# library and its source files, test-links/<test>.txt the libraries each
# joined test links. The joined program links what all its tests name, so a
# test that calls a library it does not name would link there and fail only
# in the release build, where it is a program of its own; the check compares
# the headers its include check found with the libraries it links.
function(tevra_write_test_links)
    set(folder ${CMAKE_BINARY_DIR}/test-links)
    file(REMOVE_RECURSE ${folder})
    tevra_targets_under(${CMAKE_SOURCE_DIR} targets)
    set(lines "")
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        if(NOT type STREQUAL "STATIC_LIBRARY")
            continue()
        endif()
        get_target_property(directory ${target} SOURCE_DIR)
        get_target_property(sources ${target} SOURCES)
        foreach(source ${sources})
            if(source MATCHES "\\.(cpp|cc|cxx)$" AND NOT source MATCHES "^\\$<")
                get_filename_component(source ${source} ABSOLUTE BASE_DIR ${directory})
                string(APPEND lines "${target} ${source}\n")
            endif()
        endforeach()
    endforeach()
    file(WRITE ${folder}/libraries.txt "${lines}")
    get_property(programs GLOBAL PROPERTY TEVRA_JOINED_TEST_PROGRAMS)
    list(REMOVE_DUPLICATES programs)
    foreach(program ${programs})
        get_property(tests GLOBAL PROPERTY TEVRA_TESTS_JOINED_INTO_${program})
        foreach(test ${tests})
            tevra_link_closure(${test}_includes closure)
            list(FILTER closure EXCLUDE REGEX "::")
            get_target_property(directory ${test}_includes BINARY_DIR)
            list(JOIN closure "\n" closure_lines)
            file(WRITE ${folder}/${test}.txt
                 "${directory}/CMakeFiles/${test}_includes.dir\n${closure_lines}\n")
        endforeach()
    endforeach()
endfunction()

if(TEVRA_TESTS_PER_PROGRAM AND TEVRA_JOIN_TEST_PROGRAMS)
    tevra_write_test_links()
endif()

tevra_check_test_only_modules()
