# dozuvoze_install_manual_page(PAGE COMPONENT): installs the manual page PAGE
# (a file of section 1, written in the source or build tree) into man1,
# compressed the way Debian's packages hold their pages (gzip -9n: no name, no
# time stamp), or as it is where there is no gzip.
find_program(DOZUVOZE_GZIP gzip)
function(dozuvoze_install_manual_page page component)
  get_filename_component(name ${page} NAME)
  if(NOT DOZUVOZE_GZIP)
    install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component})
    return()
  endif()
  set(copy ${CMAKE_CURRENT_BINARY_DIR}/compressed-pages/${name})
  add_custom_command(OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${page} ${copy}
    COMMAND ${DOZUVOZE_GZIP} -9nf ${copy}
    DEPENDS ${page}
    COMMENT "Compressing the manual page ${name}"
    VERBATIM)
  add_custom_target(dozuvoze-compressed-page-${name} ALL DEPENDS ${copy}.gz)
  install(FILES ${copy}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component})
endfunction()
