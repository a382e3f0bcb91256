# Refuses an install prefix that the desktop entries could not name, before anything is copied.
# Run by `cmake --install` as the install's first step (cmake/Install.cmake).
# The Exec key of a desktop entry quotes the launcher's path (spaces); the characters that would
# need escapes inside the quotes (", `, $ and \) are refused rather than guessed at.
if("${CMAKE_INSTALL_PREFIX}" MATCHES "[\"`$\\\\]")
  message(FATAL_ERROR "The desktop entries cannot name a prefix holding \", `, $ or \\: ${CMAKE_INSTALL_PREFIX}")
endif()
