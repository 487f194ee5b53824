# What a unity build (TEVRA_UNITY_BUILD) compiles on its own. A source joins
# its target's batches unless it cannot share a translation unit with the
# other files there: file-local helpers, constants or test fixtures of the
# same name, which are one and the same anonymous namespace in a batch.
# Keeping the lists here, not in each module's CMakeLists.txt, leaves the
# modules' own build lines alone. When a unity build fails with a
# "redefinition" or "is ambiguous" between two files of one target, add the
# later file below.

# Whole targets built file by file: the engine's table readers and writers
# declare their field tables under the same short names in every file, and
# their sources are light enough that batching would save little. The byte
# helpers too, because netcalc links them statically and a program takes a
# library's object whole: in one batch, the file lookup by path and the
# atomic file replacement, which netcalc does not use, would bring the C++
# library's file system code and with it its stream and locale code into
# netcalc (about 1 MB, and pointers to relocate at every start).
set(TEVRA_UNITY_SKIPPED_TARGETS
    engine_calc
    engine_run
    engine_table_io
    tevra_bytes
)

# Single files: the target, then the source relative to the top of the tree.
set(TEVRA_UNITY_SKIPPED_SOURCES
    tevra_emf                   platform/emf/EmfPaintEngine.cpp
    tevra_preview               gui/preview/PreviewPrinter.cpp
    tevra_app_dialogs           editor/app/dialogs/SchemeList.cpp
    tevra_app_main              editor/app/main/windows/SchemeFileCommands.cpp
    tevra_cards_fittings        editor/cards/fittings/SectionValves.cpp
    tevra_cards_fittings        editor/cards/fittings/CardDRE.cpp
    tevra_cards_fittings        editor/cards/fittings/CardZAD.cpp
    tevra_model_history         editor/model/history/FragmentHistory.cpp
    tevra_model_history         editor/model/history/PolylineHistory.cpp
    tevra_model_editing         editor/model/editing/PipeSplit.cpp
    tevra_model_records         editor/model/records/EntityTableUpdate.cpp
    model_texts_tests           editor/model/texts/tests/TextCaptionTest.cpp
    model_editing_history_tests editor/model/editing/tests/FragmentHistoryTest.cpp
    model_benchmark             editor/model/bench/NetworkBenchmark.cpp
    viewer_data                 viewer/data/Data.cpp
    viewer_reportwindow         viewer/reportwindow/ReportForm.cpp
)

# A joined test program that holds the tests of one program only compiles
# them in one batch, as that program did (cmake/TevraHelpers.cmake).
get_property(joined_programs GLOBAL PROPERTY TEVRA_JOINED_TEST_PROGRAMS)
list(REMOVE_DUPLICATES joined_programs)
foreach(program ${joined_programs})
    get_property(joined_tests GLOBAL PROPERTY TEVRA_TESTS_JOINED_INTO_${program})
    list(LENGTH joined_tests count)
    if(count EQUAL 1)
        set_target_properties(${program} PROPERTIES UNITY_BUILD_BATCH_SIZE 0)
    endif()
endforeach()

# Test programs whose batch was the longest step of the build and ended its longest chain: their
# batches are made smaller (the target and the number of its sources a batch holds). The editor's
# main-window tests (22 files in one batch, 33 s of one core) compile in two of 11 (16 s and 18 s);
# the viewer's joined tests (35 files in batches of 16: 23 s, 17 s and 5 s) in five of 8, 14 s the
# longest, in no more processor time all together (the batch of the windows' tests had been
# slower than its files apart). Measured side by side on the same busy machine.
set(TEVRA_UNITY_BATCH_SIZES
    app_main_tests      11
    viewer_test_program 8
)
list(LENGTH TEVRA_UNITY_BATCH_SIZES count)
if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE 0 ${last} 2)
        math(EXPR j "${i} + 1")
        list(GET TEVRA_UNITY_BATCH_SIZES ${i} target)
        list(GET TEVRA_UNITY_BATCH_SIZES ${j} size)
        if(TARGET ${target})
            set_target_properties(${target} PROPERTIES UNITY_BUILD_BATCH_SIZE ${size})
        endif()
    endforeach()
endif()

# A test program joined with the others of its label (tevra_add_test) is no
# target of its own to switch off: its sources are left out one by one.
foreach(target ${TEVRA_UNITY_SKIPPED_TARGETS})
    tevra_test_program(${target} program)
    if(NOT program STREQUAL target)
        get_property(sources GLOBAL PROPERTY TEVRA_TEST_SOURCES_OF_${target})
        set_source_files_properties(${sources} TARGET_DIRECTORY ${program}
            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    elseif(TARGET ${target})
        set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
    endif()
endforeach()

list(LENGTH TEVRA_UNITY_SKIPPED_SOURCES count)
if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE 0 ${last} 2)
        math(EXPR j "${i} + 1")
        list(GET TEVRA_UNITY_SKIPPED_SOURCES ${i} target)
        list(GET TEVRA_UNITY_SKIPPED_SOURCES ${j} source)
        tevra_test_program(${target} target)
        if(TARGET ${target})
            set_source_files_properties(${CMAKE_SOURCE_DIR}/${source}
                TARGET_DIRECTORY ${target}
                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
    endforeach()
endif()
