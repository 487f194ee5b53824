# The training step of netcalc's profiled build (engine/profile_feedback.cmake),
# run by `cmake -P`: builds the instrumented netcalc in TRAINING_DIR and,
# when it changed since the last profile, runs it on a copy of the demo's
# tables (DEMO_PREFIX) so that its counts land in PROFILE_DIR, then writes
# STAMP. Stops the build when the run fails or leaves no counts.
cmake_minimum_required(VERSION 3.25)

if(NOT EXISTS "${TRAINING_DIR}/CMakeCache.txt")
    execute_process(
        COMMAND ${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${TRAINING_DIR}" -G Ninja
                "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}" "-DCMAKE_C_COMPILER=${C_COMPILER}"
                "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
                "-DTEVRA_UNITY_BUILD=${UNITY_BUILD}" "-DTEVRA_LINE_TABLES_ONLY=${LINE_TABLES_ONLY}"
                -DTEVRA_CCACHE=OFF -DTEVRA_BENCHMARKS=OFF -DTEVRA_NETCALC_TRAINING=ON
                "-DTEVRA_NETCALC_PROFILE_DIR=${PROFILE_DIR}"
        OUTPUT_QUIET
        RESULT_VARIABLE failed)
    if(failed)
        file(REMOVE "${TRAINING_DIR}/CMakeCache.txt")
        message(FATAL_ERROR "configuring the instrumented netcalc in ${TRAINING_DIR} failed")
    endif()
endif()

execute_process(COMMAND ${CMAKE_COMMAND} --build "${TRAINING_DIR}" --target netcalc RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "building the instrumented netcalc in ${TRAINING_DIR} failed")
endif()

set(program "${TRAINING_DIR}/bin/netcalc")
if(EXISTS "${STAMP}" AND NOT "${program}" IS_NEWER_THAN "${STAMP}")
    return() # the profile is that of this program
endif()

# A fresh run: no counts of an earlier program, a fresh copy of the tables.
file(GLOB old_counts "${PROFILE_DIR}/*.gcda")
if(old_counts)
    file(REMOVE ${old_counts})
endif()
set(run_dir "${TRAINING_DIR}/demo-run")
file(REMOVE_RECURSE "${run_dir}")
file(MAKE_DIRECTORY "${run_dir}")
get_filename_component(demo_dir "${DEMO_PREFIX}" DIRECTORY)
get_filename_component(demo_name "${DEMO_PREFIX}" NAME)
file(GLOB tables "${demo_dir}/${demo_name}*")
file(COPY ${tables} DESTINATION "${run_dir}")
execute_process(COMMAND "${program}" "${run_dir}/${demo_name}" WORKING_DIRECTORY "${run_dir}"
                OUTPUT_QUIET RESULT_VARIABLE status)
file(GLOB counts "${PROFILE_DIR}/*.gcda")
if(NOT status EQUAL 0 OR NOT counts)
    message(FATAL_ERROR "the instrumented netcalc's demo run ended with ${status} and left no counts in ${PROFILE_DIR}")
endif()
file(WRITE "${STAMP}" "${program}\n")
