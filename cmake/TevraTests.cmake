# Whether this build is for the tests too (TEVRA_TESTS, on by default). A
# build of the programs alone (./run.sh) configures with -DTEVRA_TESTS=OFF and
# needs nothing of GoogleTest: the package is not looked for, the tests'
# links to it go to empty stand-ins of its targets, and every target that
# reaches them (the test programs, their helpers that report through
# GoogleTest, the tests' precompiled header) is left out of the default build
# (tevra_leave_out_tests, called once every target is defined). The tests
# stay declared, so the folders' CMakeLists need no switch of their own; a
# test program named as a target in such a build does not build: configure
# with TEVRA_TESTS=ON for it.
option(TEVRA_TESTS "Build the tests (needs GoogleTest)" ON)
include(GoogleTest)
if(TEVRA_TESTS)
    find_package(GTest REQUIRED)
else()
    foreach(part gtest gtest_main gmock gmock_main)
        add_library(GTest::${part} INTERFACE IMPORTED)
    endforeach()
endif()

function(tevra_leave_out_tests)
    if(TEVRA_TESTS)
        return()
    endif()
    tevra_targets_under(${CMAKE_SOURCE_DIR} targets)
    set(left_out "")
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "UTILITY")
            continue()
        endif()
        tevra_links_to(${target} "GTest::" uses_gtest)
        if(uses_gtest)
            set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
            list(APPEND left_out ${target})
        endif()
    endforeach()
    # A joined test stands as a custom target over its program.
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        if(NOT type STREQUAL "UTILITY")
            continue()
        endif()
        get_target_property(needs ${target} MANUALLY_ADDED_DEPENDENCIES)
        foreach(need ${needs})
            if(need IN_LIST left_out)
                set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
                break()
            endif()
        endforeach()
    endforeach()
endfunction()
