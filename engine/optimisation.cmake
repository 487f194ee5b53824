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
# netcalc is optimised as one program (link-time optimisation): the compiler
# sees the readers, the calculation modules and the driver together, so it
# inlines across their files and drops the calls, spills and re-checks at
# their borders. On top of -O3 that takes 4.4 % more off the demo's
# instructions, 3.2 % off the largest chain's and 2.6 % off the largest
# grid's, for about 25 s more of netcalc's build from nothing (fat objects,
# and one link of about 18 s on one processor). The arithmetic is the same,
# so the tables stay byte for byte.
#
# The engine libraries are compiled to fat objects: besides the
# intermediate code for netcalc's link they hold ordinary machine code, so
# the tests and programs that link them link as usual and take no
# link-time optimisation of their own.
#
# Optimised GCC builds only; the sanitizer build (and any Debug or clang
# build) compiles as the rest of the tree.
set(ENGINE_OPTIMISED OFF)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT TEVRA_SANITIZE)
    set(ENGINE_OPTIMISED ON)
endif()
set(ENGINE_OPTIMISED_CONFIG "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")

# An engine library: intermediate code beside its machine code. A program
# that links it and is not marked ENGINE_WHOLE_PROGRAM links with -fno-lto:
# the compiler's linker plugin would otherwise optimise the intermediate
# code of every test program again at its link.
function(engine_compile_optimised target)
    if(ENGINE_OPTIMISED)
        target_compile_options(${target} PRIVATE $<${ENGINE_OPTIMISED_CONFIG}:-flto -ffat-lto-objects -O3 -fno-plt>)
        set(plain_program "$<NOT:$<BOOL:$<TARGET_PROPERTY:ENGINE_WHOLE_PROGRAM>>>")
        target_link_options(${target} INTERFACE $<$<AND:${ENGINE_OPTIMISED_CONFIG},${plain_program}>:-fno-lto>)
    endif()
endfunction()

# netcalc: its own code as intermediate code, linked and optimised as one
# whole, in one partition (netcalc is small; one job, the same code on
# every machine).
function(engine_link_whole_program target)
    if(ENGINE_OPTIMISED)
        set_target_properties(${target} PROPERTIES ENGINE_WHOLE_PROGRAM ON)
        target_compile_options(${target} PRIVATE $<${ENGINE_OPTIMISED_CONFIG}:-flto -O3 -fno-plt>)
        target_link_options(${target} PRIVATE $<${ENGINE_OPTIMISED_CONFIG}:-flto -flto-partition=one -O3 -fno-plt>)
    endif()
endfunction()
