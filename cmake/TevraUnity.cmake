# Sources that are compiled on their own in a unity build (TEVRA_UNITY_BUILD),
# each because it cannot share a translation unit with the other files of its
# target: file-local helpers or test fixtures with the same name, or macros
# and using-directives that would leak into the next file.
#
# One entry per line: the target, then the source as its CMakeLists.txt names
# it, relative to the top of the tree. Keeping the list here, not in each
# module's CMakeLists.txt, leaves the modules' own build lines alone.
set(TEVRA_UNITY_SKIPPED_SOURCES
)

list(LENGTH TEVRA_UNITY_SKIPPED_SOURCES tevra_unity_count)
if(tevra_unity_count GREATER 0)
    math(EXPR tevra_unity_last "${tevra_unity_count} - 1")
    foreach(i RANGE 0 ${tevra_unity_last} 2)
        math(EXPR j "${i} + 1")
        list(GET TEVRA_UNITY_SKIPPED_SOURCES ${i} tevra_unity_target)
        list(GET TEVRA_UNITY_SKIPPED_SOURCES ${j} tevra_unity_source)
        if(TARGET ${tevra_unity_target})
            set_source_files_properties(${CMAKE_SOURCE_DIR}/${tevra_unity_source}
                TARGET_DIRECTORY ${tevra_unity_target}
                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
    endforeach()
endif()
