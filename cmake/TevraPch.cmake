# Precompiled headers (TEVRA_PRECOMPILED_HEADERS). Most of a cold build is
# the compiler reading the same standard, Qt and GoogleTest headers again for
# each of some 350 translation units. Four small provider targets compile
# those headers once each, and every target of the same kind reuses the
# result:
#   tevra_pch_library     libraries and programs without Qt, in the Debug
#                         build (the engine's files, compiled one by one,
#                         spent a sixth of their time on the standard headers);
#   tevra_pch_qt_library  Qt libraries, and in the Debug build Qt programs
#                         (the fixture writers and dumps of the script tests);
#   tevra_pch_qt_test     test programs that use Qt;
#   tevra_pch_test        test programs without Qt.
# A provider is built with the flags of the targets that reuse it (the test
# programs' lighter flags, position-independent code where Qt asks for it),
# because the compiler takes a precompiled header only from a compilation
# like its own. Where it does not match, GCC reads the header list as plain
# text instead (-Winvalid-pch says so): slower, never wrong.
# The lists hold system headers only, so a change to the project's own
# headers never rebuilds the precompiled ones.

set(TEVRA_PCH_STANDARD_HEADERS
    <algorithm> <array> <filesystem> <fstream> <functional> <limits> <map> <memory> <optional>
    <set> <span> <sstream> <stdexcept> <string> <string_view> <utility> <vector>)
set(TEVRA_PCH_QT_HEADERS
    <QAction> <QApplication> <QComboBox> <QDialog> <QGridLayout> <QHBoxLayout> <QImage> <QLabel>
    <QLineEdit> <QMenu> <QPainter> <QPushButton> <QString> <QTimer> <QVBoxLayout> <QWidget>)
set(TEVRA_PCH_TEST_HEADERS <gtest/gtest.h>)

# tevra_links_to(<target> <prefix> <result>): whether <target> links, directly
# or through the targets it links, a target whose name starts with <prefix>
# (Qt6::Widgets or GTest::).
function(tevra_links_to target prefix result)
    tevra_link_closure(${target} closure)
    set(found FALSE)
    foreach(link ${closure})
        string(FIND "${link}" "${prefix}" at)
        if(at EQUAL 0)
            set(found TRUE)
            break()
        endif()
    endforeach()
    set(${result} ${found} PARENT_SCOPE)
endfunction()

# Every target defined under <dir>, in its sub-folders too.
function(tevra_targets_under dir result)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirectories DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdirectory ${subdirectories})
        tevra_targets_under(${subdirectory} below)
        list(APPEND targets ${below})
    endforeach()
    set(${result} ${targets} PARENT_SCOPE)
endfunction()

# The Qt module macros differ between targets by the modules each links; a
# precompiled header is only taken where they are the same, so every target
# that shares one is given all of them (they only switch on Qt's own helpers).
# Not Qt Network's: no header of the lists reads it, so the two tests that
# link Qt Network take the same precompiled header, and no other target is
# told it is there.
# Likewise position-independent code: Qt asks for -fPIC, a program without
# Qt gets the compiler's -fpie, and a precompiled header serves only one of them.
function(tevra_same_qt_macros target)
    target_compile_definitions(${target} PRIVATE
        QT_CORE_LIB QT_GUI_LIB QT_WIDGETS_LIB QT_PRINTSUPPORT_LIB QT_TESTLIB_LIB)
    target_compile_options(${target} PRIVATE -fPIC)
endfunction()

function(tevra_use_precompiled_headers)
    set(folder ${CMAKE_BINARY_DIR}/pch)
    file(WRITE ${folder}/pch_program.cpp "int main() { return 0; }\n")
    file(WRITE ${folder}/pch_library.cpp "namespace { [[maybe_unused]] int pchLibraryAnchor = 0; }\n")

    # The programs and the libraries without Qt take theirs in the Debug
    # build (the sanitized one CI builds) alone: optimising against them, GCC 12
    # reports false out-of-bounds copies (-Warray-bounds) in std::string
    # concatenations that it does not report without them.
    set(debug FALSE)
    if(CMAKE_BUILD_TYPE STREQUAL "Debug")
        set(debug TRUE)
    endif()
    if(debug)
        add_library(tevra_pch_library STATIC ${folder}/pch_library.cpp)
        target_precompile_headers(tevra_pch_library PRIVATE ${TEVRA_PCH_STANDARD_HEADERS})
    endif()

    add_library(tevra_pch_qt_library STATIC ${folder}/pch_library.cpp)
    target_link_libraries(tevra_pch_qt_library PRIVATE Qt6::Widgets Qt6::PrintSupport)
    target_precompile_headers(tevra_pch_qt_library PRIVATE ${TEVRA_PCH_STANDARD_HEADERS} ${TEVRA_PCH_QT_HEADERS})

    add_executable(tevra_pch_qt_test ${folder}/pch_program.cpp)
    tevra_lighten_test_build(tevra_pch_qt_test)
    # Not QtTest: it defines QT_TESTCASE_BUILDDIR, which tests without it lack.
    target_link_libraries(tevra_pch_qt_test PRIVATE Qt6::Widgets Qt6::PrintSupport GTest::gtest Threads::Threads)
    target_precompile_headers(tevra_pch_qt_test PRIVATE
        ${TEVRA_PCH_STANDARD_HEADERS} ${TEVRA_PCH_QT_HEADERS} ${TEVRA_PCH_TEST_HEADERS})

    add_executable(tevra_pch_test ${folder}/pch_program.cpp)
    tevra_lighten_test_build(tevra_pch_test)
    target_link_libraries(tevra_pch_test PRIVATE GTest::gtest Threads::Threads)
    target_precompile_headers(tevra_pch_test PRIVATE ${TEVRA_PCH_STANDARD_HEADERS} ${TEVRA_PCH_TEST_HEADERS})

    set(providers tevra_pch_qt_library tevra_pch_qt_test tevra_pch_test)
    foreach(provider ${providers})
        tevra_same_qt_macros(${provider})
    endforeach()
    list(APPEND providers tevra_pch_library)

    tevra_targets_under(${CMAKE_SOURCE_DIR} targets)
    foreach(target ${targets})
        if(target IN_LIST providers)
            continue()
        endif()
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY)$")
            continue()
        endif()
        get_target_property(sources ${target} SOURCES)
        if(NOT sources MATCHES "\\.(cpp|cxx|cc)(;|$)")
            continue()
        endif()
        get_target_property(no_precompiled_headers ${target} DISABLE_PRECOMPILE_HEADERS)
        if(no_precompiled_headers)
            continue()
        endif()
        get_target_property(test_program ${target} TEVRA_TEST_PROGRAM)
        # Only targets that reach Qt Widgets have every header of the Qt lists
        # on their include path (needed should the compiler read them as text).
        tevra_links_to(${target} "Qt6::Widgets" uses_qt)
        if(test_program)
            # The fuzz replays and test helpers without GoogleTest take none:
            # its namespace testing would clash with the helpers' own.
            tevra_links_to(${target} "GTest::" uses_gtest)
            if(NOT uses_gtest)
                continue()
            endif()
            tevra_same_qt_macros(${target})
            if(uses_qt)
                target_precompile_headers(${target} REUSE_FROM tevra_pch_qt_test)
            else()
                target_precompile_headers(${target} REUSE_FROM tevra_pch_test)
            endif()
        elseif(type STREQUAL "EXECUTABLE" AND NOT debug)
            continue()
        elseif(uses_qt)
            # The programs too: Qt has them compiled as position-independent
            # code already.
            tevra_same_qt_macros(${target})
            target_precompile_headers(${target} REUSE_FROM tevra_pch_qt_library)
        else()
            # Any Qt module asks for position-independent code, which the
            # libraries and programs without Qt do not use.
            tevra_links_to(${target} "Qt6::" uses_any_qt)
            if(NOT uses_any_qt AND debug)
                target_precompile_headers(${target} REUSE_FROM tevra_pch_library)
            endif()
        endif()
    endforeach()
endfunction()

if(TEVRA_PRECOMPILED_HEADERS)
    tevra_use_precompiled_headers()
endif()
