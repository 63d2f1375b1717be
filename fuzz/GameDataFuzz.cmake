# The game's text-format readers that the fuzz targets drive: they depend on nothing but the engine log,
# pugixml and the framework's header-only row base, so they can be built alone with sanitizers.
set(WW_GAME_DATA_FUZZ_TARGETS datatable config dictionary)
file(GLOB WW_GAME_DATA_PARSERS CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/game/data/DataTableExtension.cpp
  ${CMAKE_SOURCE_DIR}/src/game/data/DataRowReader.cpp
  ${CMAKE_SOURCE_DIR}/src/game/data/ConfigTextParser.cpp
  ${CMAKE_SOURCE_DIR}/src/game/data/CustomLocalizationHelper.cpp
  ${CMAKE_SOURCE_DIR}/src/game/data/*Table.cpp)
