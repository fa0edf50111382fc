# Programs run from the build tree (the tool, the tests) take Qt's plugins from
# the build tree only: a qt.conf beside them names <build>/plugins, which holds
# the image plugin, links to the image plugins Qt Gui itself ships (GIF, ICO,
# JPEG) and a link to Qt's platform plugins. Image plugins installed into Qt's
# folder by other packages (more formats, an installed DoZuvoze package) then
# change nothing they read or write. Every other path stays Qt's own, as qmake
# reports it.
set(_dozuvoze_qtconf_keys
  Prefix QT_INSTALL_PREFIX  Documentation QT_INSTALL_DOCS  Headers QT_INSTALL_HEADERS
  Libraries QT_INSTALL_LIBS  LibraryExecutables QT_INSTALL_LIBEXECS  Binaries QT_INSTALL_BINS
  Imports QT_INSTALL_IMPORTS  Qml2Imports QT_INSTALL_QML  ArchData QT_INSTALL_ARCHDATA
  Data QT_INSTALL_DATA  Translations QT_INSTALL_TRANSLATIONS  Examples QT_INSTALL_EXAMPLES
  Tests QT_INSTALL_TESTS  Settings QT_INSTALL_CONFIGURATION)
set(_dozuvoze_qtconf "")
if(TARGET Qt5::qmake)
  get_target_property(_dozuvoze_qmake Qt5::qmake IMPORTED_LOCATION)
  execute_process(COMMAND ${_dozuvoze_qmake} -query QT_INSTALL_PLUGINS
    OUTPUT_VARIABLE _dozuvoze_qt_plugins OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _dozuvoze_result)
  if(_dozuvoze_result EQUAL 0 AND IS_DIRECTORY "${_dozuvoze_qt_plugins}/platforms")
    set(_dozuvoze_qtconf "[Paths]\nPlugins=${PROJECT_BINARY_DIR}/plugins\n")
    list(LENGTH _dozuvoze_qtconf_keys _dozuvoze_count)
    math(EXPR _dozuvoze_last "${_dozuvoze_count} - 1")
    foreach(_dozuvoze_index RANGE 0 ${_dozuvoze_last} 2)
      math(EXPR _dozuvoze_next "${_dozuvoze_index} + 1")
      list(GET _dozuvoze_qtconf_keys ${_dozuvoze_index} _dozuvoze_key)
      list(GET _dozuvoze_qtconf_keys ${_dozuvoze_next} _dozuvoze_property)
      execute_process(COMMAND ${_dozuvoze_qmake} -query ${_dozuvoze_property}
        OUTPUT_VARIABLE _dozuvoze_value OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _dozuvoze_result)
      if(_dozuvoze_result EQUAL 0 AND _dozuvoze_value)
        string(APPEND _dozuvoze_qtconf "${_dozuvoze_key}=${_dozuvoze_value}\n")
      endif()
    endforeach()
    file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/plugins)
    file(CREATE_LINK ${_dozuvoze_qt_plugins}/platforms ${PROJECT_BINARY_DIR}/plugins/platforms SYMBOLIC)
    file(GLOB _dozuvoze_qt_own_formats ${_dozuvoze_qt_plugins}/imageformats/libqgif.*
         ${_dozuvoze_qt_plugins}/imageformats/libqico.* ${_dozuvoze_qt_plugins}/imageformats/libqjpeg.*)
    file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/plugins/imageformats)
    foreach(_dozuvoze_format ${_dozuvoze_qt_own_formats})
      get_filename_component(_dozuvoze_name ${_dozuvoze_format} NAME)
      file(CREATE_LINK ${_dozuvoze_format} ${PROJECT_BINARY_DIR}/plugins/imageformats/${_dozuvoze_name} SYMBOLIC)
    endforeach()
  endif()
endif()
# The folders of the programs run from the build tree; qt.conf is never installed.
foreach(_dozuvoze_dir tools tests)
  if(_dozuvoze_qtconf)
    file(WRITE ${PROJECT_BINARY_DIR}/${_dozuvoze_dir}/qt.conf "${_dozuvoze_qtconf}")
  else()
    file(REMOVE ${PROJECT_BINARY_DIR}/${_dozuvoze_dir}/qt.conf)
  endif()
endforeach()
