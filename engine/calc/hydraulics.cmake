# Topology, consumer flows, numbering and the hydraulic solution of a pass, with their
# tests on plain network descriptions.
target_sources(engine_calc PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/air_heater.cpp
    ${CMAKE_CURRENT_LIST_DIR}/band_solver.cpp
    ${CMAKE_CURRENT_LIST_DIR}/consumer_flows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/consumer_stage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/heating_point_links.cpp
    ${CMAKE_CURRENT_LIST_DIR}/hydraulic_solution.cpp
    ${CMAKE_CURRENT_LIST_DIR}/hydraulic_stage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/topology.cpp
    ${CMAKE_CURRENT_LIST_DIR}/regulator_steps.cpp
    ${CMAKE_CURRENT_LIST_DIR}/renumbering.cpp
    ${CMAKE_CURRENT_LIST_DIR}/result_stage.cpp
)

tevra_add_test(engine_hydraulic_test LABEL engine
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/tests/band_solver_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/tests/renumbering_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/tests/hydraulic_solution_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/tests/hydraulic_rig.cpp
        ${CMAKE_CURRENT_LIST_DIR}/tests/topology_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/tests/consumer_flows_test.cpp
    LIBS engine_calc)
