# The readers that build the network description from the object tables and
# the pipe sections, with the chart interpolation they share.
target_sources(engine_tables PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/chart_fields.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pump_groups.cpp
    ${CMAKE_CURRENT_LIST_DIR}/read_ctp_nas.cpp
    ${CMAKE_CURRENT_LIST_DIR}/read_uch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/read_zdv_krd.cpp
    ${CMAKE_CURRENT_LIST_DIR}/reader_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/temperature_chart.cpp
)
target_link_libraries(engine_tables PUBLIC engine_elements)

tevra_add_test(engine_temperature_chart_test LABEL engine
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/temperature_chart_test.cpp
    LIBS engine_tables)

tevra_add_test(engine_network_readers_test LABEL engine
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/network_readers_test.cpp
    LIBS engine_tables)
