# Copies the data folders FOLDERS from SOURCE into DESTINATION, each file only when it differs.
foreach(folder IN LISTS FOLDERS)
  file(GLOB_RECURSE files RELATIVE "${SOURCE}" "${SOURCE}/${folder}/*")
  foreach(file IN LISTS files)
    get_filename_component(directory "${DESTINATION}/${file}" DIRECTORY)
    file(MAKE_DIRECTORY "${directory}")
    file(COPY_FILE "${SOURCE}/${file}" "${DESTINATION}/${file}" ONLY_IF_DIFFERENT)
  endforeach()
endforeach()
