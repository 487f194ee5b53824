# The writers of a subscheme's node, source and station, regulator and
# section results.
target_sources(engine_tables PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/subscheme_results.cpp
    ${CMAKE_CURRENT_LIST_DIR}/write_node_results.cpp
    ${CMAKE_CURRENT_LIST_DIR}/write_regulator_results.cpp
    ${CMAKE_CURRENT_LIST_DIR}/write_section_results.cpp
    ${CMAKE_CURRENT_LIST_DIR}/write_source_results.cpp
)

tevra_add_test(engine_result_writers_test LABEL engine
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/result_writers_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/tests/node_not_calculated_test.cpp
    LIBS engine_tables)
