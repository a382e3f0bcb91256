# The suite on a Linux desktop: `cmake --install build --prefix DIR` puts
#   DIR/lib/roomcontrol/          every program with the data folders it reads beside it (the
#                                 programs find them, and keep their settings, in their own folder),
#                                 Wispel's user guide help.pdf, Morvask in its tool/ folder
#   DIR/bin/                      a launcher per program that starts it from that folder
#   DIR/share/applications/       a desktop entry for each of the five windowed programs
#   DIR/share/icons/hicolor/      their icons (SVG and 48x48 PNG)
#   DIR/share/mime/packages/      the file types of Quendral's projects and of compiled programs
# A data folder added to the programs' folder needs its line in suite_data_folders.

set(SUITE_INSTALL_FOLDER "lib/roomcontrol")
set(suite_programs Quendral Seldrun Gorvath Wispel Tobrel)
set(desktop_dir "${PROJECT_SOURCE_DIR}/data/desktop")

# Every program with the data folders it needs and nothing of the tests: what
# `scripts/setup.sh run` builds and what the install takes.
add_custom_target(programs)
add_dependencies(programs ${suite_programs} Morvask quendral_data seldrun_strings program_icon_pictures)

# A prefix the desktop entries could not name is refused first, before any file is in place.
install(SCRIPT "${PROJECT_SOURCE_DIR}/cmake/InstallPrefixCheck.cmake")

install(TARGETS ${suite_programs} RUNTIME DESTINATION "${SUITE_INSTALL_FOLDER}")
install(TARGETS Morvask RUNTIME DESTINATION "${SUITE_INSTALL_FOLDER}/tool")

# Quendral's data folders (copied and drawn by the build), Seldrun's string tables, the page
# programs' pictures and Wispel's user guide (both laid out by the build of Wispel and Tobrel).
set(suite_data_folders QuarvDB LogicModules InterModules IRModules Projects Image)
foreach(folder IN LISTS suite_data_folders)
  install(DIRECTORY "${SUITE_BIN_DIR}/${folder}" DESTINATION "${SUITE_INSTALL_FOLDER}")
endforeach()
install(DIRECTORY "${SUITE_BIN_DIR}/image" DESTINATION "${SUITE_INSTALL_FOLDER}" OPTIONAL)
install(FILES "${SUITE_BIN_DIR}/HalvexEN.strings" "${SUITE_BIN_DIR}/HalvexCN.strings"
        DESTINATION "${SUITE_INSTALL_FOLDER}")
# Wispel's user guide, which its Help Document command opens from the programs' folder.
install(FILES "${SUITE_BIN_DIR}/help.pdf" DESTINATION "${SUITE_INSTALL_FOLDER}")

# Quendral's first settings, written for the installed folder (the build's own name the build
# tree's projects folder); a settings file already there is the user's and stays.
install(CODE "
  set(program \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${SUITE_INSTALL_FOLDER}/Quendral\")
  execute_process(COMMAND \"${CMAKE_COMMAND}\" -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
                          \"$<TARGET_FILE:quendral_data_settings>\" \"\${program}\" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR \"Cannot write Quendral's settings beside \${program}\")
  endif()
")

# The launchers: small scripts that find the suite's folder from their own place, so the
# prefix can be moved.
foreach(program IN LISTS suite_programs ITEMS Morvask)
  set(PROGRAM "${program}")
  set(FOLDER "${SUITE_INSTALL_FOLDER}")
  set(PROGRAM_PATH "${program}")
  if(program STREQUAL "Morvask")
    set(PROGRAM_PATH "tool/Morvask")
  endif()
  configure_file("${desktop_dir}/launcher.in" "${CMAKE_BINARY_DIR}/launchers/${program}" @ONLY)
  install(PROGRAMS "${CMAKE_BINARY_DIR}/launchers/${program}" DESTINATION bin)
endforeach()

# Icons and file types.
foreach(name IN LISTS SUITE_ICON_NAMES)
  install(FILES "${SUITE_ICON_SOURCE_DIR}/${name}.svg" DESTINATION share/icons/hicolor/scalable/apps
          RENAME "roomcontrol-${name}.svg")
  install(FILES "${SUITE_ICON_PNG_DIR}/${name}.png" DESTINATION share/icons/hicolor/48x48/apps
          RENAME "roomcontrol-${name}.png")
endforeach()
install(FILES "${desktop_dir}/roomcontrol.xml" DESTINATION share/mime/packages)

# The desktop entries name the launchers by the full path of this install's prefix (which
# `--prefix` may change after configuring), so they are written at install time.
install(CODE "set(SUITE_DESKTOP_DIR \"${desktop_dir}\")\nset(SUITE_DESKTOP_NAMES \"${SUITE_ICON_NAMES}\")")
install(SCRIPT "${PROJECT_SOURCE_DIR}/cmake/InstallDesktopEntries.cmake")

# A desktop install (no DESTDIR) updates the caches of the prefix so the desktop sees the
# entries, icons and file types at once; missing tools are skipped.
install(CODE "
  if(\"\$ENV{DESTDIR}\" STREQUAL \"\")
    find_program(update_mime update-mime-database)
    find_program(update_desktop update-desktop-database)
    if(update_mime)
      execute_process(COMMAND \"\${update_mime}\" \"\${CMAKE_INSTALL_PREFIX}/share/mime\")
    endif()
    if(update_desktop)
      execute_process(COMMAND \"\${update_desktop}\" -q \"\${CMAKE_INSTALL_PREFIX}/share/applications\")
    endif()
  endif()
")

# The programs as their users start them: the build's programs answer --help and --version,
# and an install into a temporary prefix gives valid desktop entries, working launchers and a
# Quendral that opens the demo with its installed data folders.
suite_add_tests(suite_program_tests
                SOURCES "${PROJECT_SOURCE_DIR}/platform/app/tests/programs/ProgramProcess.cpp"
                        "${PROJECT_SOURCE_DIR}/platform/app/tests/programs/BuiltProgramsTests.cpp"
                        "${PROJECT_SOURCE_DIR}/platform/app/tests/programs/InstallTests.cpp"
                LIBS test_support Qt6::Gui)
target_compile_definitions(suite_program_tests PRIVATE
  SUITE_VERSION="${PROJECT_VERSION}"
  QUENDRAL_PROGRAM="$<TARGET_FILE:Quendral>" SELDRUN_PROGRAM="$<TARGET_FILE:Seldrun>"
  GORVATH_PROGRAM="$<TARGET_FILE:Gorvath>" WISPEL_PROGRAM="$<TARGET_FILE:Wispel>"
  TOBREL_PROGRAM="$<TARGET_FILE:Tobrel>" MORVASK_PROGRAM="$<TARGET_FILE:Morvask>"
  CMAKE_PROGRAM="${CMAKE_COMMAND}" BUILD_DIR="${CMAKE_BINARY_DIR}")
# Everything the install takes must be built before these tests run.
add_dependencies(suite_program_tests programs quendral_data_settings)
