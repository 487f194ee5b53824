# The engine's code is compiled at -O3: more inlining and unrolling in the
# consumer heat models' iterations, where most of a run goes (a whole run's
# instructions: 5.3 % fewer on the demo, 4.8 % on the largest chain and
# 3.1 % on the largest grid of tools/benchmark/netcalc_epanet_benchmark.py),
# at no measurable cost in compile time. -O3 adds no floating-point liberty
# (no reassociation, no contraction; without FMA in the target no
# multiply-add can be formed), so every table stays byte for byte as at -O2
# (tools/netcalc_compare/compare_tables.sh).
#
# The engine calls the C library's functions through its global offset
# table (-fno-plt), not through a stub: the C library picks powf, expf,
# memcpy and others for the processor at start (indirect functions), and
# each call through a stub costs two more instructions (0.7 % of the demo's,
# most of them the heater effectiveness's powf and expf). The same
# functions are called, so the results are the same.
#
# netcalc is not linked as one whole program (link-time optimisation): on
# top of -O3 it took 2.6-4.9 % fewer instructions off a run of about 10 ms,
# and cost netcalc's build from nothing 38 % more time (fat objects, and a
# link of 18 s on one processor, made again after any change to the
# engine).
#
# Optimised GCC builds only; the sanitizer build (and any Debug or clang
# build) compiles as the rest of the tree.
set(ENGINE_OPTIMISED OFF)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT TEVRA_SANITIZE)
    set(ENGINE_OPTIMISED ON)
endif()

# An engine library or netcalc itself.
function(engine_compile_optimised target)
    if(ENGINE_OPTIMISED)
        target_compile_options(${target} PRIVATE $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-O3 -fno-plt>)
    endif()
endfunction()
