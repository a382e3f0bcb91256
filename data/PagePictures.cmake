# What Wispel and Tobrel ship beside their programs: the pictures of their dialogs and of the
# video area ("image/*.png") and the user guide "help.pdf", printed from help/UserGuide.html.
# Both programs depend on them, so building either lays them out in the program folder.
# Included by data/CMakeLists.txt after its own targets.

add_executable(pages_data_pictures generator/MakePagePictures.cpp)
target_link_libraries(pages_data_pictures PRIVATE quendral_data_authoring)
set_target_properties(pages_data_pictures PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${data_tools_dir}")

set(pages_user_guide "${CMAKE_CURRENT_SOURCE_DIR}/help/UserGuide.html")
set(pages_data_stamp "${CMAKE_CURRENT_BINARY_DIR}/pages_data.stamp")
add_custom_command(
  OUTPUT "${pages_data_stamp}"
  COMMAND "${CMAKE_COMMAND}" -E env ${data_tool_env} "$<TARGET_FILE:pages_data_pictures>" "${SUITE_BIN_DIR}"
          "${pages_user_guide}"
  COMMAND "${CMAKE_COMMAND}" -E touch "${pages_data_stamp}"
  DEPENDS pages_data_pictures "${pages_user_guide}"
  COMMENT "Drawing Wispel's and Tobrel's pictures and printing their user guide"
  VERBATIM)
add_custom_target(pages_data ALL DEPENDS "${pages_data_stamp}")
add_dependencies(Wispel pages_data)
add_dependencies(Tobrel pages_data)

if(TARGET data_tests)
  target_link_libraries(data_tests PRIVATE pages_model)
  target_compile_definitions(data_tests PRIVATE SUITE_BIN_DIR="${SUITE_BIN_DIR}")
  add_dependencies(data_tests pages_data)
endif()
