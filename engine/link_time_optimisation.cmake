# netcalc is optimised as one program (link-time optimisation): the compiler
# sees the readers, the calculation modules and the driver together, so it
# inlines across their files and drops the calls, spills and re-checks at
# their borders (a whole run's instructions: 3.4 % fewer on the demo, 1.3 %
# on the largest grid and 1.7 % on the largest chain of the benchmark). The
# arithmetic is the same: no floating-point option changes, and without FMA
# in the target no multiply-add can be contracted, so every table stays byte
# for byte as before (tools/netcalc_compare/compare_tables.sh).
#
# The engine's code is compiled at -O3, at each library's compile (the
# level a function is optimised at is the one it was compiled with: -O3 at
# the link alone changes nothing) and at netcalc's link: more inlining and
# unrolling in the consumer heat models' iterations, where most of a run
# goes (5.2 % fewer instructions on the demo, 3.7 % on the largest chain,
# 2.8 % on the largest grid). -O3 adds no floating-point liberty either
# (no reassociation, no contraction), so the tables stay byte-identical.
#
# The engine calls the C library's functions through its global offset
# table (-fno-plt), not through a stub: the C library picks powf, expf,
# memcpy and others for the processor at start (indirect functions), and
# each call through a stub costs two more instructions (0.7 % of the demo's,
# most of them the heater effectiveness's powf and expf). The same
# functions are called, so the results are the same.
#
# The engine libraries are compiled to fat objects: besides the
# intermediate code for netcalc's link they hold ordinary machine code, so
# the tests and programs that link them link as usual and take no
# link-time optimisation of their own. Optimised GCC builds only; the
# sanitizer build (and any Debug or clang build) compiles as before.
set(ENGINE_WHOLE_PROGRAM OFF)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT TEVRA_SANITIZE)
    set(ENGINE_WHOLE_PROGRAM ON)
endif()
set(ENGINE_OPTIMISED_CONFIG "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
# And with a profile of the demo run.
include(${CMAKE_CURRENT_LIST_DIR}/profile_feedback.cmake)

# An engine library: intermediate code beside its machine code. A program
# that links it and is not marked ENGINE_WHOLE_PROGRAM links with -fno-lto:
# the compiler's linker plugin would otherwise optimise the intermediate
# code of every test program again at its link.
function(engine_compile_for_whole_program target)
    if(ENGINE_WHOLE_PROGRAM)
        target_compile_options(${target} PRIVATE $<${ENGINE_OPTIMISED_CONFIG}:-flto -ffat-lto-objects -O3 -fno-plt>)
        set(plain_program "$<NOT:$<BOOL:$<TARGET_PROPERTY:ENGINE_WHOLE_PROGRAM>>>")
        target_link_options(${target} INTERFACE $<$<AND:${ENGINE_OPTIMISED_CONFIG},${plain_program}>:-fno-lto>)
    endif()
    engine_compile_with_profile(${target})
endfunction()

# The program: its own code as intermediate code, linked and optimised as
# one whole, in one partition (netcalc is small; one job, the same code on
# every machine).
function(engine_link_whole_program target)
    if(ENGINE_WHOLE_PROGRAM)
        set_target_properties(${target} PROPERTIES ENGINE_WHOLE_PROGRAM ON)
        target_compile_options(${target} PRIVATE $<${ENGINE_OPTIMISED_CONFIG}:-flto -O3 -fno-plt>)
        target_link_options(${target} PRIVATE $<${ENGINE_OPTIMISED_CONFIG}:-flto -flto-partition=one -O3 -fno-plt>)
    endif()
    engine_compile_with_profile(${target})
endfunction()
