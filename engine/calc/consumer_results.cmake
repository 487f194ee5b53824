# Elevators, the flow correction of the design mode and the consumer result
# writers, with their tests.
target_sources(engine_calc PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/elevators.cpp
    ${CMAKE_CURRENT_LIST_DIR}/flow_correction.cpp
    ${CMAKE_CURRENT_LIST_DIR}/flow_correction_step.cpp
    ${CMAKE_CURRENT_LIST_DIR}/consumer_inlet.cpp
    ${CMAKE_CURRENT_LIST_DIR}/write_consumer_results.cpp
    ${CMAKE_CURRENT_LIST_DIR}/write_general_consumer_results.cpp
)

tevra_add_test(engine_consumer_results_test LABEL engine
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/tests/elevators_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/tests/flow_correction_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/tests/consumer_inlet_test.cpp
    LIBS engine_calc)

# The whole program on the demo network with a generalised consumer, read back with python3-dbfread.
tevra_add_script_test(netcalc_consumer_results LABEL engine
    COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/tests/consumer_results_e2e_test.py
            $<TARGET_FILE:netcalc> ${CMAKE_BINARY_DIR}/bin/netfixture ${CMAKE_SOURCE_DIR}/product/demo/demo.net)
