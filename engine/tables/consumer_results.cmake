# Table side of the consumer results: throttle orifices and heater stages,
# with their tests (and one of a source's head element with a zero total).
target_sources(engine_tables PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/heater_outputs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/orifices.cpp
)

tevra_add_test(engine_consumer_outputs_test LABEL engine
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/tests/orifices_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/tests/heater_outputs_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/tests/source_head_element_test.cpp
    LIBS engine_tables)
