# Helpers shared by every module's CMakeLists.txt.

# Test programs are built lighter than the programs they test: their own
# sources without optimisation and without debug information, while the
# libraries they link keep the configuration's flags. A test's own code is
# assertions and fixtures, which the optimiser spends much time on and which
# run no faster for it (a GoogleTest file compiles in about 30 % less time at
# -O0 than at -O1, about half of the time at -O2 -g). A failing test is
# debugged in the Debug (sanitizer) build, which keeps -g.
#
# Under the sanitizers a test file's own code keeps every check, in a form
# that is quicker to compile: an undefined-behaviour check traps in place
# instead of calling the runtime with a description of the fault, and a
# memory access is checked by a call to the runtime instead of inline code.
# Together they take about 30 % off a test file's compile time (which was
# most of a sanitized build). The libraries keep the full reports; a trap in
# a test's own code ends the test with SIGILL, which ./test.sh has
# AddressSanitizer report with the file and line (ASAN_OPTIONS=handle_sigill=1).
function(tevra_lighten_test_build target)
    target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O0 -g0>)
    if(TEVRA_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize-undefined-trap-on-error
                                                 $<$<CXX_COMPILER_ID:GNU>:--param=asan-instrumentation-with-call-threshold=0>
                                                 $<$<CXX_COMPILER_ID:Clang>:-mllvm -asan-instrumentation-with-call-threshold=0>)
    endif()
    # Marks the target as a test program for the precompiled headers (cmake/TevraPch.cmake).
    # In a unity build a test program's sources form one batch, not batches
    # of eight: every translation unit of a sanitized test program loads the
    # precompiled header and instantiates again the templates its headers
    # left pending, several CPU-seconds before its own first line.
    set_target_properties(${target} PROPERTIES TEVRA_TEST_PROGRAM ON UNITY_BUILD_BATCH_SIZE 0)
endfunction()

# The targets <target> links, directly or through the libraries it links
# (imported ones such as Qt6::Widgets included, though not what they link).
function(tevra_link_closure target result)
    set(pending ${target})
    set(seen "")
    while(pending)
        list(POP_FRONT pending current)
        if(current IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${current})
        if(NOT TARGET ${current} OR current MATCHES "::")
            continue()
        endif()
        get_target_property(type ${current} TYPE)
        set(links "")
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(own ${current} LINK_LIBRARIES)
            if(own)
                list(APPEND links ${own})
            endif()
        endif()
        get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
        if(interface)
            list(APPEND links ${interface})
        endif()
        foreach(link ${links})
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
            string(REGEX REPLACE "^\\$<LINK_LIBRARY:[A-Z_]+,(.*)>$" "\\1" link "${link}")
            if(NOT link MATCHES "^\\$<")
                list(APPEND pending ${link})
            endif()
        endforeach()
    endwhile()
    list(REMOVE_ITEM seen ${target})
    set(${result} ${seen} PARENT_SCOPE)
endfunction()

# Links with the fastest linker present: mold, then lld, then the default
# GNU ld. The test programs pull in Qt and large static libraries with debug
# information, and GNU ld spends more time on each of them than compiling a
# test file takes; mold links the same programs in a fraction of a second.
function(tevra_use_fast_linker)
    include(CheckLinkerFlag)
    foreach(linker mold lld)
        check_linker_flag(CXX "-fuse-ld=${linker}" TEVRA_LINKER_${linker})
        if(TEVRA_LINKER_${linker})
            add_link_options(-fuse-ld=${linker})
            message(STATUS "Linking with ${linker}")
            return()
        endif()
    endforeach()
    message(STATUS "Linking with the default linker (install mold for faster links)")
endfunction()

# Adds the folder itself when it has a CMakeLists.txt, otherwise every direct
# sub-folder that has one (sorted, so the order is stable). Module build trees
# go under build/obj/, so build/ itself holds only what a user looks for
# (bin/, product/, demo/, tests/).
function(tevra_add_subdirectories dir)
    if(NOT IS_DIRECTORY ${dir})
        return()
    endif()
    if(EXISTS ${dir}/CMakeLists.txt)
        file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${dir})
        add_subdirectory(${dir} ${CMAKE_BINARY_DIR}/obj/${relative})
        return()
    endif()
    file(GLOB children LIST_DIRECTORIES true ${dir}/*)
    list(SORT children)
    foreach(child ${children})
        if(IS_DIRECTORY ${child})
            tevra_add_subdirectories(${child})
        endif()
    endforeach()
endfunction()

# Test programs whose suites need a fresh process each even where
# TEVRA_TESTS_PER_PROGRAM runs the others' tests together: the insertion
# menus' tests leave the (process-wide) mouse cursor where the end-to-end
# drawing test then places one object too many, and the focus tests of the
# main window find no window that takes keys after the other suites' windows.
# Each suite runs in a process of its own, as one CTest test named after it;
# a process per test cost twice the processor time of the programs' own work.
set(TEVRA_TESTS_IN_FRESH_PROCESSES app_insertion_tests app_main_tests)

# CTest starts the costliest tests first, by the times it measured in the
# earlier runs of the same build (Testing/Temporary/CTestCostData.txt). A
# fresh build has had no run, so it is given the times CTest measured in a
# cold run of the sanitized build (tools/setup/test-costs.txt, the file as
# CTest wrote it, with no test marked failed): without them a long test
# that happens to start last keeps one core busy alone at the end. After a
# run CTest keeps its own. To renew them, copy that file of a cold CI run,
# every test passing, over tools/setup/test-costs.txt.
function(tevra_seed_test_costs)
    set(costs ${CMAKE_BINARY_DIR}/Testing/Temporary/CTestCostData.txt)
    if(NOT EXISTS ${costs})
        file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/Testing/Temporary)
        file(COPY_FILE ${CMAKE_SOURCE_DIR}/tools/setup/test-costs.txt ${costs})
    endif()
endfunction()

# Labels whose test programs are joined into one (see tevra_add_test). The
# model's tests stay apart: each links only the folders it lists, so that a
# test of one folder cannot lean on a folder above it. A joined program has
# one Qt application for all its tests: whatever makes one must first look
# for the one that is there (QApplication::instance()), as a second one
# replaces the first's process-wide state (its colour map among it), which
# then leaks.
set(TEVRA_JOINED_TEST_LABELS
    app bytes cards codepage common data dbf emf engine exchange fixtures ini ipc preview printing product
    protocol testsupport tools ui viewer)

# The GoogleTest suites that the files define (TEST, TEST_F and TEST_P).
function(tevra_test_suites result)
    set(suites "")
    foreach(file ${ARGN})
        file(READ ${file} text)
        string(REGEX MATCHALL "(^|[^A-Za-z0-9_])(TEST|TEST_F|TEST_P)\\([ \t\r\n]*[A-Za-z_][A-Za-z0-9_]*" found "${text}")
        foreach(match ${found})
            string(REGEX REPLACE "^.*\\([ \t\r\n]*" "" suite "${match}")
            list(APPEND suites ${suite})
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES suites)
    set(${result} ${suites} PARENT_SCOPE)
endfunction()

# A --gtest_filter pattern that selects the tests of the files and no others:
# "Suite.*" for TEST and TEST_F, "*/Suite.*" for the instances of a TEST_P suite.
function(tevra_test_suites_filter result)
    tevra_test_suites(suites ${ARGN})
    set(patterns "")
    foreach(suite ${suites})
        tevra_suite_filter(pattern ${suite})
        list(APPEND patterns "${pattern}")
    endforeach()
    list(JOIN patterns ":" filter)
    set(${result} "${filter}" PARENT_SCOPE)
endfunction()

# The --gtest_filter pattern of one suite: "Suite.*" and "*/Suite.*".
function(tevra_suite_filter result suite)
    set(${result} "${suite}.*:*/${suite}.*" PARENT_SCOPE)
endfunction()

# Creates the program <program> that holds the joined tests of one label.
# Its sources are compiled in batches of sixteen, not in one batch: a label
# has up to fifty test files, whose one translation unit would be compiled
# alone at the end of the build. Nor in the libraries' batches of eight: each
# batch of a test program loads the precompiled header and instantiates the
# sanitized GoogleTest and Qt templates its files share again, and two
# batches of eight cost about a third more processor time than one of sixteen.
function(tevra_add_joined_test_program program)
    add_executable(${program})
    tevra_lighten_test_build(${program})
    set_target_properties(${program} PROPERTIES UNITY_BUILD_BATCH_SIZE 16)
    target_link_libraries(${program} PRIVATE GTest::gtest GTest::gtest_main Threads::Threads)
    set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_compile_definitions(${program} PRIVATE
        TEVRA_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TEVRA_BINARY_DIR="${CMAKE_BINARY_DIR}")
endfunction()

# Adds to the joined program <program> the tests <name> defines in <sources>.
# Two tests of one program must not claim the same suite (their filters
# would run each other's tests), nor give one macro two values.
function(tevra_join_test program name sources libs definitions)
    tevra_test_suites(suites ${sources})
    foreach(suite ${suites})
        get_property(owner GLOBAL PROPERTY TEVRA_SUITE_${program}_${suite})
        if(owner AND NOT owner STREQUAL name)
            message(FATAL_ERROR "The test suite ${suite} is defined by both ${owner} and ${name}, "
                                "which are joined into ${program}: rename one of them.")
        endif()
        set_property(GLOBAL PROPERTY TEVRA_SUITE_${program}_${suite} ${name})
    endforeach()
    foreach(definition ${definitions})
        string(REGEX REPLACE "=.*" "" macro "${definition}")
        get_property(earlier GLOBAL PROPERTY TEVRA_DEFINITION_${program}_${macro})
        if(earlier AND NOT earlier STREQUAL definition)
            message(FATAL_ERROR "${name} defines ${definition}, but ${program} already has ${earlier}.")
        endif()
        set_property(GLOBAL PROPERTY TEVRA_DEFINITION_${program}_${macro} "${definition}")
    endforeach()
    set_property(GLOBAL APPEND PROPERTY TEVRA_JOINED_TEST_PROGRAMS ${program})
    set_property(GLOBAL APPEND PROPERTY TEVRA_TESTS_JOINED_INTO_${program} ${name})
    target_sources(${program} PRIVATE ${sources})
    target_link_libraries(${program} PRIVATE ${libs})
    target_compile_definitions(${program} PRIVATE ${definitions})
    tevra_add_include_check(${name} "${sources}" "${libs}" "${definitions}")
endfunction()

# The joined program compiles its tests with the include paths of all the
# modules they name together, so a test that includes a header of a module
# (a Qt module, GoogleTest, a folder's own include path) it does not name
# would build there and fail only in the release build, where it is a
# program of its own. The object library <name>_includes runs the
# preprocessor alone (-M: the headers a file includes, written as a rule)
# over the test's files with only what <name> names, and fails as the
# release build would; the headers it finds tell
# tools/check/check_test_links.py (the test source_test_links) whether the
# test links every library it calls. The preprocessor costs a small part of
# a compile (about a third of a processor-second a test); compiling each
# test apart, to link it apart too, cost about six processor-seconds a test
# more, most of it the precompiled header loaded again for every test.
function(tevra_add_include_check name sources libs definitions)
    set(check ${name}_includes)
    add_library(${check} OBJECT ${sources})
    target_link_libraries(${check} PRIVATE ${libs} GTest::gtest Threads::Threads)
    target_compile_definitions(${check} PRIVATE
        TEVRA_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TEVRA_BINARY_DIR="${CMAKE_BINARY_DIR}" ${definitions})
    target_compile_options(${check} PRIVATE -M)
    set_target_properties(${check} PROPERTIES DISABLE_PRECOMPILE_HEADERS ON UNITY_BUILD_BATCH_SIZE 0
                                              TEVRA_TEST_PROGRAM ON)
endfunction()

# The executable that holds the tests of tevra_add_test(<name> ...): <name>
# itself, or the program its tests were joined into.
function(tevra_test_program name result)
    get_property(program GLOBAL PROPERTY TEVRA_TEST_PROGRAM_OF_${name})
    if(NOT program)
        set(program ${name})
    endif()
    set(${result} ${program} PARENT_SCOPE)
endfunction()

# tevra_add_test(<name> LABEL <label> SOURCES <files...> [LIBS <targets...>]
#                [DEFINITIONS <macro=value...>] [PROGRAM <program>])
# The tree's paths reach the test as the macros TEVRA_SOURCE_DIR and TEVRA_BINARY_DIR.
# Builds a GoogleTest program and registers its tests with CTest under the
# given label (the folder name: codepage, dbf, model, engine, viewer, ...).
#
# Where one CTest test runs a whole program (TEVRA_TESTS_PER_PROGRAM, what
# CI builds), the tests of one label are linked into one program,
# <label>_test_program, and the CTest test <name> runs only the suites of its
# own sources (--gtest_filter); tests whose sources bring their own main()
# name a PROGRAM of their own to share. Each program cost several CPU-seconds before
# its first own line (the precompiled header loaded, the templates its
# headers leave pending instantiated, a link under the sanitizers), and
# there were over a hundred of them. <name> stays a target (build it, add
# dependencies to it); tevra_test_program gives the executable. A unity
# build then compiles the label's test files together, so their file-local
# helpers and fixtures must differ in name (or stand in cmake/TevraUnity.cmake).
# Each test's files are still preprocessed with only what it names
# (tevra_add_include_check), as its own program of the release build compiles them.
function(tevra_add_test name)
    cmake_parse_arguments(T "" "LABEL;PROGRAM" "SOURCES;LIBS;DEFINITIONS" ${ARGN})
    set(sources "")
    foreach(source ${T_SOURCES})
        get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        list(APPEND sources ${source})
    endforeach()
    set(join FALSE)
    if(TEVRA_TESTS_PER_PROGRAM AND TEVRA_JOIN_TEST_PROGRAMS AND NOT name IN_LIST TEVRA_TESTS_IN_FRESH_PROCESSES
       AND T_LABEL IN_LIST TEVRA_JOINED_TEST_LABELS)
        set(join TRUE)
    endif()
    if(NOT join)
        add_executable(${name} ${T_SOURCES})
        tevra_lighten_test_build(${name})
        target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
        set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
        # gtest_discover_tests cannot carry more than one environment variable
        # (it splits the value on ';'), so the tree's paths reach GoogleTest
        # programs as the macros TEVRA_SOURCE_DIR and TEVRA_BINARY_DIR; test.sh
        # also exports them for the tests that read the environment.
        target_compile_definitions(${name} PRIVATE
            TEVRA_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TEVRA_BINARY_DIR="${CMAKE_BINARY_DIR}" ${T_DEFINITIONS})
    endif()
    if(join)
        set(program ${T_LABEL}_test_program)
        if(T_PROGRAM)
            set(program ${T_PROGRAM})
        endif()
        if(NOT TARGET ${program})
            tevra_add_joined_test_program(${program})
        endif()
        tevra_join_test(${program} ${name} "${sources}" "${T_LIBS}" "${T_DEFINITIONS}")
        set_property(GLOBAL PROPERTY TEVRA_TEST_PROGRAM_OF_${name} ${program})
        set_property(GLOBAL PROPERTY TEVRA_TEST_SOURCES_OF_${name} ${sources})
        add_custom_target(${name} ALL)
        add_dependencies(${name} ${program} ${name}_includes)
        tevra_test_suites_filter(filter ${sources})
        add_test(NAME ${name} COMMAND ${program} --gtest_filter=${filter}
                 WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
        set_tests_properties(${name} PROPERTIES LABELS "${T_LABEL}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    elseif(TEVRA_TESTS_PER_PROGRAM AND NOT name IN_LIST TEVRA_TESTS_IN_FRESH_PROCESSES)
        # One CTest test runs all of the program's tests in one process.
        add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
        set_tests_properties(${name} PROPERTIES LABELS "${T_LABEL}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    elseif(TEVRA_TESTS_PER_PROGRAM)
        # One CTest test per suite, each in a fresh process.
        tevra_test_suites(suites ${sources})
        foreach(suite ${suites})
            tevra_suite_filter(filter ${suite})
            add_test(NAME ${suite} COMMAND ${name} --gtest_filter=${filter}
                     WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
            set_tests_properties(${suite} PROPERTIES LABELS "${T_LABEL}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
        endforeach()
    else()
        gtest_discover_tests(${name}
            WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
            PROPERTIES LABELS "${T_LABEL}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
            DISCOVERY_TIMEOUT 60)
    endif()
endfunction()

# tevra_add_script_test(<name> LABEL <label> COMMAND <cmd...>)
# Registers a script (Python, Perl, shell) that checks our output with an
# independent tool.
function(tevra_add_script_test name)
    cmake_parse_arguments(T "" "LABEL" "COMMAND;ENV" ${ARGN})
    add_test(NAME ${name} COMMAND ${T_COMMAND} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABEL}"
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TEVRA_SOURCE_DIR=${CMAKE_SOURCE_DIR};TEVRA_BINARY_DIR=${CMAKE_BINARY_DIR};${T_ENV}")
endfunction()

# tevra_add_benchmark(<name> SOURCES <files...> [LIBS <targets...>])
function(tevra_add_benchmark name)
    if(NOT TEVRA_BENCHMARKS)
        return()
    endif()
    cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${B_SOURCES})
    target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark Threads::Threads)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# tevra_add_fuzzer(<name> SOURCES <files...> [LIBS <targets...>])
# libFuzzer targets are built only with TEVRA_FUZZ=ON under clang. Their
# corpus replays run in the normal test suite through a plain driver.
function(tevra_add_fuzzer name)
    if(NOT TEVRA_FUZZ)
        return()
    endif()
    cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${F_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
endfunction()

# tevra_add_fuzz_replay(<name> LABEL <label> SOURCES <files...> [LIBS <targets...>]
#                       CORPUS <dirs or files...> [MUTANTS])
# Builds the fuzzer source with a plain main that replays the corpus once, and
# registers that replay as a test; with MUTANTS a second test <name>_mutants
# feeds every single-byte mutant of the corpus as well. Also builds the real
# libFuzzer target when TEVRA_FUZZ is on.
function(tevra_add_fuzz_replay name)
    cmake_parse_arguments(F "MUTANTS" "LABEL" "SOURCES;LIBS;CORPUS" ${ARGN})
    add_executable(${name}_replay ${F_SOURCES} ${CMAKE_SOURCE_DIR}/tools/fuzz/replay_main.cpp)
    tevra_lighten_test_build(${name}_replay)
    target_link_libraries(${name}_replay PRIVATE ${F_LIBS})
    set_target_properties(${name}_replay PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${name}_replay COMMAND ${name}_replay ${F_CORPUS})
    set_tests_properties(${name}_replay PROPERTIES LABELS "${F_LABEL}")
    if(F_MUTANTS)
        add_test(NAME ${name}_mutants COMMAND ${name}_replay --single-byte-mutants ${F_CORPUS})
        set_tests_properties(${name}_mutants PROPERTIES LABELS "${F_LABEL}")
    endif()
    tevra_add_fuzzer(${name} SOURCES ${F_SOURCES} LIBS ${F_LIBS})
endfunction()
