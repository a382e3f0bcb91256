# Precompiled headers.
#
# Nearly every file of the suite includes the same standard headers, and the window code the same
# Qt Widgets headers; parsing them once per target instead of once per file is the largest single
# saving of a build from nothing. Each target gets the set that its own link closure allows: the
# standard headers for all, Qt Core and Gui for the targets that link Qt, Qt Widgets only for the
# targets that link Qt Widgets (so the model and compiler libraries still see no widget header),
# GoogleTest for the test binaries.
#
# SUITE_PRECOMPILE_HEADERS=OFF turns them off (to check that every file includes what it uses).

option(SUITE_PRECOMPILE_HEADERS "Precompile the standard, Qt and GoogleTest headers per target" ON)

set(SUITE_PCH_STANDARD
    <algorithm> <array> <atomic> <chrono> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem>
    <fstream> <functional> <map> <memory> <mutex> <optional> <set> <string> <string_view> <system_error>
    <thread> <utility> <vector>)
set(SUITE_PCH_QT_GUI <QString> <QObject> <QByteArray> <QTimer> <QImage> <QColor> <QPainter>)
set(SUITE_PCH_QT_WIDGETS
    <QApplication> <QWidget> <QDialog> <QLabel> <QPushButton> <QLineEdit> <QVBoxLayout> <QHBoxLayout>
    <QAction> <QMenu> <QMdiArea> <QMdiSubWindow> <QKeyEvent> <QMouseEvent>)
set(SUITE_PCH_TESTS <gtest/gtest.h> <gmock/gmock.h>)

# Sets <out> to TRUE when <target> links <wanted>, directly or through the suite's own libraries.
function(suite_target_links target wanted out)
  set(pending "${target}")
  set(seen)
  set(found FALSE)
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen "${current}")
    if(current STREQUAL wanted)
      set(found TRUE)
      break()
    endif()
    if(NOT TARGET "${current}")
      continue()
    endif()
    get_target_property(imported "${current}" IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(type "${current}" TYPE)
    set(links)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct "${current}" LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface "${current}" INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link IN LISTS links)
      # Only plain target names are followed; generator expressions name no library of ours.
      if(NOT link MATCHES "^\\$<")
        list(APPEND pending "${link}")
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(suite_collect_targets dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    suite_collect_targets("${sub}" below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Gives every C++ target below the project's top folder its precompiled headers.
function(suite_precompile_headers)
  if(NOT SUITE_PRECOMPILE_HEADERS)
    return()
  endif()
  suite_collect_targets("${PROJECT_SOURCE_DIR}" targets)
  foreach(target IN LISTS targets)
    get_target_property(type "${target}" TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(sources "${target}" SOURCES)
    if(NOT sources MATCHES "\\.cpp")
      continue()
    endif()
    set(headers ${SUITE_PCH_STANDARD})
    suite_target_links("${target}" Qt6::Gui uses_gui)
    if(uses_gui)
      list(APPEND headers ${SUITE_PCH_QT_GUI})
    endif()
    suite_target_links("${target}" Qt6::Widgets uses_widgets)
    if(uses_widgets)
      list(APPEND headers ${SUITE_PCH_QT_WIDGETS})
    endif()
    suite_target_links("${target}" GTest::gtest uses_gtest)
    if(uses_gtest)
      list(APPEND headers ${SUITE_PCH_TESTS})
    endif()
    target_precompile_headers("${target}" PRIVATE ${headers})
  endforeach()
endfunction()
