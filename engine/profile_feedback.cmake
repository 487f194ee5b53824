# netcalc is optimised with a profile of its own demo run (profile-guided
# optimisation): the build makes an instrumented netcalc in a build tree of
# its own (build/netcalc-training, the same sources, options and compiler),
# runs it on the demo table set the build writes (build/demo, target
# demo_network) and compiles the engine again with the counts of that run
# (build/netcalc-profile). The compiler then lays out the branches the way
# they go, inlines and unrolls where the run spends its time and keeps the
# rest small: 7.4 % fewer instructions on the demo, 8.6 % on the largest
# chain of the benchmark and 2.5 % on the largest grid
# (tools/benchmark/netcalc_epanet_benchmark.py --instructions).
#
# The arithmetic is the same: a profile adds no floating-point option (no
# reassociation, no contraction; without FMA in the target no multiply-add
# can be formed), so every table stays byte for byte as before
# (tools/netcalc_compare/compare_tables.sh). Code the demo does not run is
# optimised as without a profile (-fprofile-partial-training), so other
# networks lose nothing.
#
# The profile is made by the build itself, never kept in the repository. It
# is made again whenever the instrumented netcalc changes, and then the
# engine is compiled again whole. The training tree builds with the
# processors CMAKE_BUILD_PARALLEL_LEVEL gives (the build's own job count is
# not passed down); made from nothing it took 2.5 minutes on two processors
# (configuring it 20 s of that), the run a fraction of a second.
#
# Optimised GCC builds only, like the whole-program link
# (engine/link_time_optimisation.cmake); -DTEVRA_NETCALC_PROFILE=OFF builds
# without it. The sanitizer build (and any Debug or clang build) compiles as
# before.
option(TEVRA_NETCALC_PROFILE "Optimise netcalc with a profile of its demo run (GCC optimised builds)" ON)
# Set by the build for its training tree only: instrument instead of use.
set(TEVRA_NETCALC_TRAINING OFF CACHE BOOL "This tree builds the instrumented netcalc of the profiled build")
mark_as_advanced(TEVRA_NETCALC_TRAINING)

set(ENGINE_PROFILE_MODE NONE)
if(TEVRA_NETCALC_PROFILE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT TEVRA_SANITIZE
   AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
    set(ENGINE_PROFILE_MODE USE)
    if(TEVRA_NETCALC_TRAINING)
        set(ENGINE_PROFILE_MODE GENERATE)
    endif()
endif()
# The training tree writes its counts straight into the profiled tree's
# folder. A count file is named after its object file relative to its build
# tree (-fprofile-prefix-path), so both trees name it alike.
if(TEVRA_NETCALC_TRAINING)
    set(ENGINE_PROFILE_DIR "${TEVRA_NETCALC_PROFILE_DIR}")
else()
    set(ENGINE_PROFILE_DIR "${CMAKE_BINARY_DIR}/netcalc-profile")
endif()
set(ENGINE_PROFILE_STAMP "${ENGINE_PROFILE_DIR}/made-by-training")

# The profile of the demo run: the training tree configured once, netcalc
# built there (nothing to do when it is up to date) and run again when it
# changed. The stamp changes only then, so an up-to-date build recompiles
# nothing.
if(ENGINE_PROFILE_MODE STREQUAL "USE" AND NOT TARGET netcalc_profile)
    set(training_dir "${CMAKE_BINARY_DIR}/netcalc-training")
    add_custom_target(netcalc_profile
        COMMAND ${CMAKE_COMMAND}
                "-DSOURCE_DIR=${CMAKE_SOURCE_DIR}" "-DTRAINING_DIR=${training_dir}"
                "-DPROFILE_DIR=${ENGINE_PROFILE_DIR}" "-DSTAMP=${ENGINE_PROFILE_STAMP}"
                "-DDEMO_PREFIX=${CMAKE_BINARY_DIR}/demo/DEMO"
                "-DBUILD_TYPE=${CMAKE_BUILD_TYPE}"
                "-DC_COMPILER=${CMAKE_C_COMPILER}" "-DCXX_COMPILER=${CMAKE_CXX_COMPILER}"
                "-DCXX_FLAGS=${CMAKE_CXX_FLAGS}" "-DUNITY_BUILD=${TEVRA_UNITY_BUILD}"
                "-DLINE_TABLES_ONLY=${TEVRA_LINE_TABLES_ONLY}"
                -P "${CMAKE_SOURCE_DIR}/engine/netcalc_training.cmake"
        BYPRODUCTS "${ENGINE_PROFILE_STAMP}"
        COMMENT "Profiling netcalc on the demo network (instrumented build in ${training_dir})"
        VERBATIM)
    # The demo's tables (tools/fixtures) are the training run's input.
    add_dependencies(netcalc_profile demo_network)
endif()

# An engine library or netcalc itself: instrumented in the training tree,
# compiled with the demo run's counts in the profiled one.
function(engine_compile_with_profile target)
    set(optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
    set(named_alike "-fprofile-prefix-path=${CMAKE_BINARY_DIR}")
    if(ENGINE_PROFILE_MODE STREQUAL "GENERATE")
        target_compile_options(${target} PRIVATE
            $<${optimised}:-fprofile-generate=${ENGINE_PROFILE_DIR};${named_alike}>)
        target_link_options(${target} PUBLIC $<${optimised}:-fprofile-generate>)
    elseif(ENGINE_PROFILE_MODE STREQUAL "USE")
        # A file the demo does not run has no counts (-Wno-missing-profile:
        # that is expected, not a fault).
        target_compile_options(${target} PRIVATE
            $<${optimised}:-fprofile-use=${ENGINE_PROFILE_DIR};${named_alike};-fprofile-partial-training;-Wno-missing-profile>)
        add_dependencies(${target} netcalc_profile)
        # Compiled again when the counts change.
        get_target_property(sources ${target} SOURCES)
        set_source_files_properties(${sources} PROPERTIES OBJECT_DEPENDS "${ENGINE_PROFILE_STAMP}")
    endif()
endfunction()
