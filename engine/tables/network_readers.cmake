# The readers that build the network description from the object tables and
# the pipe sections, with the chart interpolation they share.
target_sources(engine_tables PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/temperature_chart.cpp
)
target_link_libraries(engine_tables PUBLIC engine_elements)

tevra_add_test(engine_temperature_chart_test LABEL engine
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/temperature_chart_test.cpp
    LIBS engine_tables)
