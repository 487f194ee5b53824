# The thermal stage of a pass and the consumer heat models: water heaters,
# hot-water schemes, heating connections, central heating points, the
# flow-directed propagation and the thermal band system, with their tests.
target_sources(engine_calc PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/consumer_models.cpp
    ${CMAKE_CURRENT_LIST_DIR}/water_heater.cpp
    ${CMAKE_CURRENT_LIST_DIR}/hot_water_parallel_mixed.cpp
    ${CMAKE_CURRENT_LIST_DIR}/hot_water_flow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/consumer_heat.cpp
    ${CMAKE_CURRENT_LIST_DIR}/hot_water_stages.cpp
    ${CMAKE_CURRENT_LIST_DIR}/hot_water_sequential.cpp
    ${CMAKE_CURRENT_LIST_DIR}/central_heating_point.cpp
    ${CMAKE_CURRENT_LIST_DIR}/thermal_propagation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/thermal_band.cpp
    ${CMAKE_CURRENT_LIST_DIR}/thermal_stage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/thermal_block.cpp
    ${CMAKE_CURRENT_LIST_DIR}/consumer_heat_stage.cpp
)

tevra_add_test(engine_thermal_test LABEL engine
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/tests/water_heater_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/tests/hot_water_parallel_mixed_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/tests/consumer_heat_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/tests/hot_water_sequential_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/tests/thermal_stage_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/tests/central_heating_point_test.cpp
    LIBS engine_calc)
