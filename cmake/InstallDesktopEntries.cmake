# Writes the desktop entry of each program (SUITE_DESKTOP_NAMES) from its template in
# SUITE_DESKTOP_DIR into share/applications of the prefix being installed, with "@BIN@"
# replaced by the prefix's bin folder. Run by `cmake --install` (cmake/Install.cmake).
set(bin "${CMAKE_INSTALL_PREFIX}/bin")
# The Exec key quotes the path (spaces); a prefix holding a character that would need an escape
# inside the quotes was refused before the install began (cmake/InstallPrefixCheck.cmake).
string(REPLACE "%" "%%" exec_bin "${bin}")
foreach(name IN LISTS SUITE_DESKTOP_NAMES)
  file(READ "${SUITE_DESKTOP_DIR}/roomcontrol-${name}.desktop.in" entry)
  # Only the Exec line is quoted: TryExec holds a plain path.
  string(REGEX REPLACE "(^|\n)Exec=@BIN@/([A-Za-z]+)" "\\1Exec=\"${exec_bin}/\\2\"" entry "${entry}")
  string(REPLACE "@BIN@" "${bin}" entry "${entry}")
  set(target "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/roomcontrol-${name}.desktop")
  message(STATUS "Installing: ${target}")
  file(WRITE "${target}" "${entry}")
endforeach()
