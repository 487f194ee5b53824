# Topology, numbering and the hydraulic solution of a pass, with their
# tests on plain network descriptions.
target_sources(engine_calc PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/band_solver.cpp
    ${CMAKE_CURRENT_LIST_DIR}/hydraulic_solution.cpp
    ${CMAKE_CURRENT_LIST_DIR}/regulator_steps.cpp
    ${CMAKE_CURRENT_LIST_DIR}/renumbering.cpp
)

tevra_add_test(engine_hydraulic_test LABEL engine
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/tests/band_solver_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/tests/renumbering_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/tests/hydraulic_solution_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/tests/hydraulic_rig.cpp
    LIBS engine_calc)
