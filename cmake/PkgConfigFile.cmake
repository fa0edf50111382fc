# DoZuvoze.pc, installed into <libdir>/pkgconfig. Its paths are relative to the
# file's own folder (${pcfiledir}), so the file is right for whatever prefix the
# tree is installed into (cmake --install --prefix, DESTDIR, a package) and
# stays right when the installed tree is moved.
set(DOZUVOZE_PC_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

if(IS_ABSOLUTE "${DOZUVOZE_PC_INSTALL_DIR}")
  # An absolute libdir fixes the file's place, so plain paths are as good.
  set(DOZUVOZE_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  # From <prefix>/<libdir>/pkgconfig back up to <prefix>; any root will do.
  file(RELATIVE_PATH pc_to_prefix "/prefix/${DOZUVOZE_PC_INSTALL_DIR}" "/prefix")
  string(REGEX REPLACE "/$" "" pc_to_prefix "${pc_to_prefix}")
  set(DOZUVOZE_PC_PREFIX "\${pcfiledir}/${pc_to_prefix}")
endif()

foreach(kind LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${kind}}")
    set(DOZUVOZE_PC_${kind} "${CMAKE_INSTALL_${kind}}")
  else()
    set(DOZUVOZE_PC_${kind} "\${prefix}/${CMAKE_INSTALL_${kind}}")
  endif()
endforeach()

# A Qt built with reduced relocations makes its users compile with -fPIC; its
# CMake package says so, its pkg-config files do not.
set(DOZUVOZE_PC_EXTRA_CFLAGS "")
get_target_property(qt_core_compile_options Qt5::Core INTERFACE_COMPILE_OPTIONS)
if(qt_core_compile_options AND "-fPIC" IN_LIST qt_core_compile_options)
  string(APPEND DOZUVOZE_PC_EXTRA_CFLAGS " -fPIC")
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/DoZuvoze.pc.in ${CMAKE_CURRENT_BINARY_DIR}/DoZuvoze.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/DoZuvoze.pc DESTINATION ${DOZUVOZE_PC_INSTALL_DIR} COMPONENT development)
