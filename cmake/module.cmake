# The module: its code is one object library, so the unit tests link the very
# objects that go into libstrobane.so.
add_library(strobane_core OBJECT)
add_library(strobane::core ALIAS strobane_core)
target_include_directories(strobane_core PUBLIC ${CMAKE_SOURCE_DIR}/module)
target_link_libraries(strobane_core PUBLIC strobane::platform Boost::headers)
set_target_properties(strobane_core PROPERTIES
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)

# Each folder's sources belong to the module; resources/ embeds data files.
foreach(dir abi entry dialog requests timeline draw artwork audio)
  file(GLOB dir_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/module/${dir}/*.cpp)
  target_sources(strobane_core PRIVATE ${dir_sources})
endforeach()
if(EXISTS ${CMAKE_SOURCE_DIR}/module/resources/CMakeLists.txt)
  add_subdirectory(module/resources)
endif()

add_library(strobane SHARED $<TARGET_OBJECTS:strobane_core>)
target_link_libraries(strobane PRIVATE strobane::platform)
set_target_properties(strobane PROPERTIES
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
  LINK_DEPENDS ${CMAKE_SOURCE_DIR}/module/entry/exports.map)
target_link_options(strobane PRIVATE
  -Wl,--version-script=${CMAKE_SOURCE_DIR}/module/entry/exports.map ${STROBANE_NO_UNDEFINED})
