# Table side of the consumer results: throttle orifices, the head element of
# a source given by set heads, with their tests.
target_sources(engine_tables PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/heater_outputs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/orifices.cpp
    ${CMAKE_CURRENT_LIST_DIR}/source_head_element.cpp
)

tevra_add_test(engine_consumer_outputs_test LABEL engine
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/tests/orifices_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/tests/heater_outputs_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/tests/source_head_element_test.cpp
    LIBS engine_tables)
