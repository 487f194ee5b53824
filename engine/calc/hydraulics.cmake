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
        ${CMAKE_CURRENT_LIST_DIR}/tests/regulator_steps_test.cpp
    LIBS engine_calc)

# The hydraulic solution end to end on fixture-built table sets: EPANET
# cross-check of meshed networks, mass balance, errors 2 and 12, the demo
# network. The script installs epanet-js itself (npm ci) into its work folder.
tevra_add_script_test(netcalc_hydraulics LABEL engine
    COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/tests/hydraulics_runs_test.py
            $<TARGET_FILE:netcalc> $<TARGET_FILE:netfixture> ${CMAKE_SOURCE_DIR}/tools/epanet_check
            ${CMAKE_BINARY_DIR}/demo/DEMO)
