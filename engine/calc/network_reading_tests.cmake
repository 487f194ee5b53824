# Tests of the network readers that fill run records, on table sets written
# by the fixture builder (tools/fixtures, configured after the engine, so
# its target is named, not tested for).
tevra_add_test(engine_network_description_test LABEL engine
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/network_description_dump_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/tests/object_record_readers_test.cpp
    LIBS engine_calc)
target_include_directories(engine_network_description_test PRIVATE ${CMAKE_SOURCE_DIR}/engine/tables/tests)
target_compile_definitions(engine_network_description_test PRIVATE
    NETCALC_NETFIXTURE="$<TARGET_FILE:netfixture>"
    NETCALC_EVERY_OBJECT="${CMAKE_CURRENT_LIST_DIR}/tests/every_object.net")
add_dependencies(engine_network_description_test netfixture)

tevra_add_script_test(netcalc_network_runs LABEL engine
    COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/tests/netcalc_network_runs.py
            $<TARGET_FILE:netcalc> $<TARGET_FILE:netfixture> ${CMAKE_CURRENT_LIST_DIR}/tests/every_object.net)
