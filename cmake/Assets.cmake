# Builds assets/ into the package folder the game reads at run time.
set(WW_PACKAGE_DIR ${CMAKE_BINARY_DIR}/package/Assets/MainGame)
add_custom_target(ww_assets ALL COMMAND ${CMAKE_COMMAND} -E make_directory ${WW_PACKAGE_DIR})
