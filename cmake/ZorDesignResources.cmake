# Resources compiled into ZorFeatures (read as ":/…"):
#   Symbols/adwaita/<category>/<name>-symbolic.svg  the Adwaita symbolic icons the symbol registry
#                                                   names, copied from Debian's adwaita-icon-theme
#   Symbols/materialdesignicons-webfont.ttf         the Material Design icon font, for the names
#                                                   Adwaita has no icon for
#   DeviceArt/<id>.png                              one picture per catalog id, drawn as SVG in
#                                                   Resources/DeviceArt and rendered at build time
#   MenuBarIcon.png                                 the monochrome logo of the menu-bar item
#
# The registry table (Sources/ZorFeatures/Design/Symbols.cpp) is the one list of icons: every
# adwaita("…") and mdi("…") in it is picked up here, so a name that the system packages lack
# stops the configuration instead of drawing nothing.

set(ZOR_ADWAITA_DIR /usr/share/icons/Adwaita/scalable CACHE PATH "Adwaita's scalable icons")
set(ZOR_MDI_DIR /usr/share/fonts-materialdesignicons-webfont CACHE PATH "The Material Design icon font package")

set(zor_symbols_source ${PROJECT_SOURCE_DIR}/Sources/ZorFeatures/Design/Symbols.cpp)
set(zor_mdi_names ${ZOR_MDI_DIR}/scss/_variables.scss)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${zor_symbols_source} ${zor_mdi_names})
file(READ ${zor_symbols_source} zor_symbols_text)

set(zor_design_files "")

# Adwaita icons.
string(REGEX MATCHALL "adwaita\\(\"[^\"]+\"\\)" zor_adwaita_calls "${zor_symbols_text}")
set(zor_adwaita_icons "")
foreach(call IN LISTS zor_adwaita_calls)
  string(REGEX REPLACE "adwaita\\(\"([^\"]+)\"\\)" "\\1" icon "${call}")
  list(APPEND zor_adwaita_icons ${icon})
endforeach()
list(REMOVE_DUPLICATES zor_adwaita_icons)
foreach(icon IN LISTS zor_adwaita_icons)
  set(source ${ZOR_ADWAITA_DIR}/${icon}-symbolic.svg)
  if(NOT EXISTS ${source})
    message(FATAL_ERROR "Symbol registry: no Adwaita icon ${source} (package adwaita-icon-theme)")
  endif()
  configure_file(${source} ${ZOR_RESOURCES_DIR}/Symbols/adwaita/${icon}-symbolic.svg COPYONLY)
  list(APPEND zor_design_files ${ZOR_RESOURCES_DIR}/Symbols/adwaita/${icon}-symbolic.svg)
endforeach()

# Material Design icons: the font, and the code point of every name the registry uses.
if(NOT EXISTS ${zor_mdi_names})
  message(FATAL_ERROR "Symbol registry: no ${zor_mdi_names} (package fonts-materialdesignicons-webfont)")
endif()
configure_file(${ZOR_MDI_DIR}/fonts/materialdesignicons-webfont.ttf
  ${ZOR_RESOURCES_DIR}/Symbols/materialdesignicons-webfont.ttf COPYONLY)
list(APPEND zor_design_files ${ZOR_RESOURCES_DIR}/Symbols/materialdesignicons-webfont.ttf)

file(READ ${zor_mdi_names} zor_mdi_text)
string(REGEX MATCHALL "mdi\\(\"[^\"]+\"\\)" zor_mdi_calls "${zor_symbols_text}")
set(zor_mdi_icons "")
foreach(call IN LISTS zor_mdi_calls)
  string(REGEX REPLACE "mdi\\(\"([^\"]+)\"\\)" "\\1" icon "${call}")
  list(APPEND zor_mdi_icons ${icon})
endforeach()
list(REMOVE_DUPLICATES zor_mdi_icons)
list(SORT zor_mdi_icons)
set(zor_mdi_table "// Generated from ${zor_mdi_names} for the names of Symbols.cpp.\n")
foreach(icon IN LISTS zor_mdi_icons)
  string(REGEX MATCH "\n[ \t]*\"${icon}\": ([0-9A-Fa-f]+)," found "${zor_mdi_text}")
  if(NOT found)
    message(FATAL_ERROR "Symbol registry: the Material Design icon font has no icon \"${icon}\"")
  endif()
  string(APPEND zor_mdi_table "{\"${icon}\", 0x${CMAKE_MATCH_1}},\n")
endforeach()
set(zor_generated_dir ${CMAKE_BINARY_DIR}/Generated)
file(CONFIGURE OUTPUT ${zor_generated_dir}/ZorFeatures/Design/MdiCodepoints.inc CONTENT "${zor_mdi_table}")
target_include_directories(ZorFeatures PRIVATE ${zor_generated_dir})

# Device pictures and the menu-bar logo, rendered from their drawings by a small build tool.
add_executable(zor-render-svg ${PROJECT_SOURCE_DIR}/cmake/RenderSvg.cpp)
target_compile_options(zor-render-svg PRIVATE ${ZOR_WARNINGS})
target_link_libraries(zor-render-svg PRIVATE Qt6::Gui Qt6::Svg)

file(GLOB zor_art_drawings CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/Resources/DeviceArt/*.svg)
set(zor_render_args "")
set(zor_rendered "")
foreach(drawing IN LISTS zor_art_drawings)
  get_filename_component(id ${drawing} NAME_WE)
  set(png ${ZOR_RESOURCES_DIR}/DeviceArt/${id}.png)
  list(APPEND zor_render_args 512 ${png} ${drawing})
  list(APPEND zor_rendered ${png})
endforeach()
set(zor_logo ${PROJECT_SOURCE_DIR}/Resources/MenuBarIcon.svg)
list(APPEND zor_render_args 44 ${ZOR_RESOURCES_DIR}/MenuBarIcon.png ${zor_logo})
list(APPEND zor_rendered ${ZOR_RESOURCES_DIR}/MenuBarIcon.png)
add_custom_command(
  OUTPUT ${zor_rendered}
  COMMAND zor-render-svg ${zor_render_args}
  DEPENDS zor-render-svg ${zor_art_drawings} ${zor_logo}
  COMMENT "Rendering the device pictures"
  VERBATIM)
list(APPEND zor_design_files ${zor_rendered})

qt_add_resources(ZorFeatures zor_design PREFIX "/" BASE ${ZOR_RESOURCES_DIR} FILES ${zor_design_files})
