# The window suites' sources each parse Qt's widgets and GoogleTest before a line of their own.
# Here those headers are compiled once for the folder and its other targets reuse the result:
# in the sanitizer builds that takes about a quarter off each window suite's compile. The core
# suites are left as they are: their headers are lighter, and there the time saved on the
# large sources was no more than the time lost loading the header into the small ones. Only
# targets that link GoogleTest take part: the program, its libraries, the bench, the screenshot
# tool and the fuzzers compile as they would without this file, so every product source still
# has to include what it uses.
#
# Only where nothing is optimised (the sanitizer builds, Debug): g++ 12 loses track of which
# code a precompiled header's system headers hold once it is inlined, and at -O2 it then warns
# about the standard library's own std::string copies (-Warray-bounds), which -Werror turns
# into errors. The optimised builds parse their headers as before.
option(QUENBROOK_PRECOMPILE_TEST_HEADERS
       "Precompile the headers the window suites share, in builds that do not optimise" ON)
if(NOT QUENBROOK_PRECOMPILE_TEST_HEADERS OR NOT QUENBROOK_BUILD_TESTS OR NOT QUENBROOK_BUILD_UI
   OR NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    return()
endif()

# Whether `target` links GoogleTest, directly or through the test libraries.
function(quenbrook_links_gtest target result)
    set(found OFF)
    get_target_property(imported ${target} IMPORTED)
    if(NOT imported)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
        else()
            get_target_property(links ${target} LINK_LIBRARIES)
        endif()
        # GoogleTest's imported targets are seen only in the folder that found them, so they
        # are known here by name.
        foreach(link IN LISTS links)
            if(link MATCHES "^GTest::")
                set(found ON)
                break()
            elseif(TARGET ${link})
                quenbrook_links_gtest(${link} linked)
                if(linked)
                    set(found ON)
                    break()
                endif()
            endif()
        endforeach()
    endif()
    set(${result} ${found} PARENT_SCOPE)
endfunction()

# quenbrook_share_test_headers(FOLDERS <folder>... HEADERS <header>...): the folders' targets
# that link GoogleTest share one precompiled header, made by the one with the most sources.
function(quenbrook_share_test_headers)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "" "FOLDERS;HEADERS")
    set(targets "")
    foreach(folder IN LISTS arg_FOLDERS)
        get_property(folder_targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
        list(APPEND targets ${folder_targets})
    endforeach()
    set(members "")
    set(owner "")
    set(most 0)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY)$")
            continue()
        endif()
        quenbrook_links_gtest(${target} linked)
        if(NOT linked)
            continue()
        endif()
        list(APPEND members ${target})
        get_target_property(sources ${target} SOURCES)
        list(LENGTH sources count)
        if(count GREATER most)
            set(most ${count})
            set(owner ${target})
        endif()
    endforeach()
    if(NOT owner)
        return()
    endif()
    target_precompile_headers(${owner} PRIVATE ${arg_HEADERS})
    # Reusing makes a target wait for the owner, so what the owner itself waits for compiles
    # the headers as before.
    get_target_property(waits_for ${owner} MANUALLY_ADDED_DEPENDENCIES)
    get_target_property(owner_links ${owner} LINK_LIBRARIES)
    list(APPEND waits_for ${owner} ${owner_links})
    foreach(target IN LISTS members)
        if(NOT target IN_LIST waits_for)
            target_precompile_headers(${target} REUSE_FROM ${owner})
        endif()
    endforeach()
endfunction()

quenbrook_share_test_headers(
    FOLDERS "${PROJECT_SOURCE_DIR}/tests/ui"
    HEADERS <gtest/gtest.h> <QApplication> <QComboBox> <QLabel> <QLineEdit> <QPlainTextEdit>
            <QTabWidget> <QTest> <QToolButton> <QWidget>)
