# Element characteristics: pipe resistance, pump group characteristic and the
# resistance terms of orifices and regulators. No other engine dependency, so
# the table readers can use it.
add_library(engine_elements STATIC ${CMAKE_CURRENT_LIST_DIR}/element_characteristics.cpp)
target_include_directories(engine_elements PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_compile_features(engine_elements PUBLIC cxx_std_20)

tevra_add_test(engine_element_characteristics_test LABEL engine
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/element_characteristics_test.cpp
    LIBS engine_elements)
