# Where Qt looks for its plugins, relative to Qt's own prefix: on Debian
# lib/<multiarch>/qt5/plugins. Installing there under our prefix puts the image
# plugin where that Qt finds it when the prefix is Qt's (the package in /usr), and
# where QT_PLUGIN_PATH=<prefix>/<that dir> finds it anywhere else.
set(_dozuvoze_qt_plugin_dir "")
if(TARGET Qt5::qmake)
  get_target_property(_dozuvoze_qmake Qt5::qmake IMPORTED_LOCATION)
  execute_process(COMMAND ${_dozuvoze_qmake} -query QT_INSTALL_PREFIX
    OUTPUT_VARIABLE _dozuvoze_qt_prefix OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _dozuvoze_prefix_result)
  execute_process(COMMAND ${_dozuvoze_qmake} -query QT_INSTALL_PLUGINS
    OUTPUT_VARIABLE _dozuvoze_qt_plugins OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _dozuvoze_plugins_result)
  if(_dozuvoze_prefix_result EQUAL 0 AND _dozuvoze_plugins_result EQUAL 0
     AND _dozuvoze_qt_prefix AND _dozuvoze_qt_plugins)
    file(RELATIVE_PATH _dozuvoze_qt_plugin_dir "${_dozuvoze_qt_prefix}" "${_dozuvoze_qt_plugins}")
    # A plugin folder outside Qt's prefix says nothing about a layout to follow.
    if(_dozuvoze_qt_plugin_dir MATCHES "^\\.\\.")
      set(_dozuvoze_qt_plugin_dir "")
    endif()
  endif()
endif()
if(NOT _dozuvoze_qt_plugin_dir)
  set(_dozuvoze_qt_plugin_dir "${CMAKE_INSTALL_LIBDIR}/qt5/plugins")
endif()
set(DOZUVOZE_QT_PLUGIN_DIR "${_dozuvoze_qt_plugin_dir}" CACHE STRING
    "Qt's plugin folder relative to the install prefix; the image plugin goes into its imageformats/")
