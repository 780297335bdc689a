# What keeps a build of everything, and a rebuild after one change, short:
# precompiled Qt and standard headers, and the tests linked against shared
# twins of the libraries (one link of the core instead of one copy of it per
# test). The libraries are not compiled in batches (unity builds): their files
# keep helpers of the same name in anonymous namespaces, and a change to one
# file would recompile its whole batch.
option(LX_PCH "Precompile the Qt and standard headers every target includes" ON)
option(LX_SHARED_TESTS "Link the tests against shared twins of the libraries" ON)

# A program that loads a shared library needs no relink when only the library
# changed; the tests then relink only when their own code does.
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)

set(LX_PCH_CORE <QByteArray> <QDir> <QFileInfo> <QHash> <QList> <QObject> <QString> <QStringList>
    <algorithm> <array> <functional> <memory> <optional> <vector>)
set(LX_PCH_UI ${LX_PCH_CORE} <QApplication> <QCheckBox> <QComboBox> <QDialog> <QGridLayout> <QHBoxLayout>
    <QKeyEvent> <QLabel> <QLineEdit> <QMdiSubWindow> <QPushButton> <QVBoxLayout> <QWidget>)
# Most tests include the whole QtTest module, and with it all of QtCore. QtTest's
# own headers stay out: they test macros that Qt sets to each test's folder,
# which would make the compiler refuse a header precompiled for another folder.
set(LX_PCH_TEST ${LX_PCH_CORE} <QtCore/QtCore>)

# lx_speed_up_library(TARGET [PCH LIST_VARIABLE]): precompiled headers for a
# library of many files, and a shared twin for the tests.
function(lx_speed_up_library target)
  cmake_parse_arguments(S "" "PCH" "" ${ARGN})
  if(LX_PCH AND S_PCH)
    target_precompile_headers(${target} PRIVATE ${${S_PCH}})
  endif()
  if(LX_SHARED_TESTS AND LX_BUILD_TESTS)
    set_property(GLOBAL APPEND PROPERTY LX_TWINNED_LIBRARIES ${target})
  endif()
endfunction()

# lx_test_libraries(OUT LIBS...): the libraries a test or a build-time helper
# links, each replaced by its shared twin where it has one.
function(lx_test_libraries out)
  get_property(twinned GLOBAL PROPERTY LX_TWINNED_LIBRARIES)
  set(result)
  foreach(l IN LISTS ARGN)
    if(l IN_LIST twinned)
      list(APPEND result ${l}_shared)
    else()
      list(APPEND result ${l})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# The twins are made once every library has all its sources and links (the
# end of the top folder): same objects, linked into one shared library each.
function(lx_make_shared_twins)
  get_property(twinned GLOBAL PROPERTY LX_TWINNED_LIBRARIES)
  foreach(lib IN LISTS twinned)
    add_library(${lib}_shared SHARED $<TARGET_OBJECTS:${lib}>)
    set_target_properties(${lib}_shared PROPERTIES AUTOMOC OFF EXCLUDE_FROM_ALL OFF
      INTERFACE_INCLUDE_DIRECTORIES "$<TARGET_PROPERTY:${lib},INTERFACE_INCLUDE_DIRECTORIES>"
      INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "$<TARGET_PROPERTY:${lib},INTERFACE_SYSTEM_INCLUDE_DIRECTORIES>"
      INTERFACE_COMPILE_DEFINITIONS "$<TARGET_PROPERTY:${lib},INTERFACE_COMPILE_DEFINITIONS>"
      INTERFACE_COMPILE_OPTIONS "$<TARGET_PROPERTY:${lib},INTERFACE_COMPILE_OPTIONS>")
    get_target_property(links ${lib} LINK_LIBRARIES)
    get_target_property(ilinks ${lib} INTERFACE_LINK_LIBRARIES)
    set(private)
    set(public)
    foreach(l IN LISTS links)
      if(l IN_LIST twinned)
        list(APPEND private ${l}_shared)
      elseif(l)
        list(APPEND private ${l})
      endif()
    endforeach()
    foreach(l IN LISTS ilinks)
      # A static library passes on what it links privately; a shared one has it linked in.
      if(l MATCHES "^\\$<LINK_ONLY:" OR NOT l)
        continue()
      elseif(l IN_LIST twinned)
        list(APPEND public ${l}_shared)
      else()
        list(APPEND public ${l})
      endif()
    endforeach()
    set_target_properties(${lib}_shared PROPERTIES LINK_LIBRARIES "${private}" INTERFACE_LINK_LIBRARIES "${public}")
  endforeach()
endfunction()
if(LX_SHARED_TESTS AND LX_BUILD_TESTS)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL lx_make_shared_twins)
endif()

# lx_test_pch(TARGET FLAVOUR): TARGET takes the precompiled headers of the
# tests of its kind (core, render, gui), compiled once by a host program built
# as the tests are, so the compiler accepts them. The host leaves out QtTest and
# the test support: the compiler refuses a header precompiled with a macro of
# another value, and Qt sets two of QtTest's macros to each test's own folders.
function(lx_test_pch target flavour)
  if(NOT LX_PCH)
    return()
  endif()
  set(host lx_pch_tests_${flavour})
  if(NOT TARGET ${host})
    if(flavour STREQUAL "gui")
      set(libs lx_ui)
      set(headers ${LX_PCH_UI} <QtCore/QtCore>)
    elseif(flavour STREQUAL "render")
      set(libs lx_print_render)
      set(headers ${LX_PCH_TEST})
    else()
      set(libs)
      set(headers ${LX_PCH_TEST})
    endif()
    lx_test_libraries(libs lx_core ${libs})
    add_executable(${host} ${PROJECT_SOURCE_DIR}/cmake/pch_host.cpp)
    target_link_libraries(${host} PRIVATE ${libs})
    target_precompile_headers(${host} PRIVATE ${headers})
    set_target_properties(${host} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
  endif()
  target_precompile_headers(${target} REUSE_FROM ${host})
endfunction()
