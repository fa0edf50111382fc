# Debian packages made from the build tree with `cpack -G DEB`, split the way
# Debian splits a library and its programs: one package per install component.
#
#   component    package                              holds
#   library      libdozuvoze1                         libDoZuvoze.so.1, the translations of its texts
#   development  libdozuvoze-dev                      headers, libDoZuvoze.so, CMake package, pkg-config file
#   tool         dozuvoze                             the tool, the library's SVG drawing module (in
#                                                     <libdir>/dozuvoze, kept here so that the library's
#                                                     package needs no Qt Svg or Qt Widgets), its manual page
#                                                     and completion, the MIME types and the thumbnailer entry
#   plugin       qt5-image-formats-plugin-dozuvoze    the Qt image plugin and its KImageIO entries
#   python       python3-dozuvoze                     the Python module
#   manager      dozuvoze-manager                     the desktop program, its entry, icons, AppStream data
#   kdethumbnail kio-thumbnail-dozuvoze               the KIO thumbnail plugin and its service entry
#                                                     (built only where KIO's development files are)
#
# Every install() rule names its component; a rule without one would land in a
# package named for CMake's default component ("Unspecified"), which the
# packaging test refuses.
set(CPACK_PACKAGE_NAME dozuvoze)
set(CPACK_PACKAGE_VENDOR "DoZuvoze")
set(CPACK_PACKAGE_CONTACT "DoZuvoze developers <dev@dozuvoze.invalid>")
# Each package's description below begins with its own synopsis line. CPack puts
# the project's summary before every description unless the summary is CPack's
# own default, so that default is what it is given.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# Run-time dependencies on other packages come from the binaries themselves; the
# packages of this build depend on each other at exactly this version.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
# The programs' libDoZuvoze.so.1 is in another package of this build: found
# where it is built.
get_target_property(DOZUVOZE_DEB_LIBRARY_BUILD_DIR DoZuvoze BINARY_DIR)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${DOZUVOZE_DEB_LIBRARY_BUILD_DIR})
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://dozuvoze.invalid/")

set(DOZUVOZE_DEB_VERSION "${PROJECT_VERSION}")
set(DOZUVOZE_DEB_LIBRARY "libdozuvoze${PROJECT_VERSION_MAJOR}")
set(DOZUVOZE_DEB_ON_LIBRARY "${DOZUVOZE_DEB_LIBRARY} (= ${DOZUVOZE_DEB_VERSION})")

# Descriptions: a synopsis line, then plain lines, an empty line between
# paragraphs; CPack indents them as a control file wants.
set(DOZUVOZE_DEB_ABOUT
"DoZuvoze reads AutoCAD slide files and slide libraries and draws slides into
Qt pixmaps, builds slide libraries, and maintains image libraries of named
bitmaps, metafiles and slides.")

set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME ${DOZUVOZE_DEB_LIBRARY})
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
set(CPACK_COMPONENT_LIBRARY_DESCRIPTION "slide and image library picture library\n${DOZUVOZE_DEB_ABOUT}\n\nThis package holds the shared library libDoZuvoze and the translations\nof its messages.")
# The shared library's shlibs file and ldconfig trigger are written here:
# CPack's own shlibs would look at every package's shared objects, and the image
# plugin and the Python module are modules, which have no soname. (The postinst
# and postrm that CPack writes call ldconfig as well.)
set(DOZUVOZE_DEB_CONTROL_DIR ${PROJECT_BINARY_DIR}/debian-control)
file(WRITE ${DOZUVOZE_DEB_CONTROL_DIR}/shlibs
  "libDoZuvoze ${PROJECT_VERSION_MAJOR} ${DOZUVOZE_DEB_LIBRARY} (>= ${DOZUVOZE_DEB_VERSION})\n")
file(WRITE ${DOZUVOZE_DEB_CONTROL_DIR}/triggers "activate-noawait ldconfig\n")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA
    ${DOZUVOZE_DEB_CONTROL_DIR}/shlibs ${DOZUVOZE_DEB_CONTROL_DIR}/triggers)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libdozuvoze-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SHLIBDEPS OFF)
# Building against the library needs Qt's development files as well.
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "${DOZUVOZE_DEB_ON_LIBRARY}, qtbase5-dev")
# pkgconf: Debian 13 has pkg-config only as its obsolete transitional name.
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SUGGESTS "pkgconf, cmake")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION "slide and image library picture library - development files\n${DOZUVOZE_DEB_ABOUT}\n\nThis package holds the headers of libDoZuvoze, its CMake package and its\npkg-config file.")

set(CPACK_DEBIAN_TOOL_PACKAGE_NAME dozuvoze)
set(CPACK_DEBIAN_TOOL_PACKAGE_DEPENDS "${DOZUVOZE_DEB_ON_LIBRARY}")
set(CPACK_DEBIAN_TOOL_PACKAGE_RECOMMENDS "fonts-dejavu-core")
set(CPACK_COMPONENT_TOOL_DESCRIPTION "draws, converts and edits AutoCAD slides and slide libraries\n${DOZUVOZE_DEB_ABOUT}\n\nThis package holds the dozuvoze command-line tool with the library's module\nthat draws SVG drawings into slides, its manual page and bash completion, and\nthe shared MIME types and thumbnailer entry that bring slides to the desktop.")

set(CPACK_DEBIAN_PLUGIN_PACKAGE_NAME qt5-image-formats-plugin-dozuvoze)
set(CPACK_DEBIAN_PLUGIN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PLUGIN_PACKAGE_DEPENDS "${DOZUVOZE_DEB_ON_LIBRARY}")
# The MIME types the KImageIO entries name come with the tool's package.
set(CPACK_DEBIAN_PLUGIN_PACKAGE_RECOMMENDS "dozuvoze (= ${DOZUVOZE_DEB_VERSION})")
set(CPACK_COMPONENT_PLUGIN_DESCRIPTION "Qt 5 image format plugin for AutoCAD slides\n${DOZUVOZE_DEB_ABOUT}\n\nThis package holds a Qt 5 image format plugin that lets every Qt program\nread slides and slide libraries, and its KImageIO entries.")

set(CPACK_DEBIAN_MANAGER_PACKAGE_NAME dozuvoze-manager)
set(CPACK_DEBIAN_MANAGER_PACKAGE_DEPENDS "${DOZUVOZE_DEB_ON_LIBRARY}")
set(CPACK_DEBIAN_MANAGER_PACKAGE_RECOMMENDS "dozuvoze (= ${DOZUVOZE_DEB_VERSION})")
set(CPACK_COMPONENT_MANAGER_DESCRIPTION "desktop manager of slides, slide libraries and image libraries\n${DOZUVOZE_DEB_ABOUT}\n\nThis package holds dozuvoze-manager, a desktop program that browses, views\nand changes slides, slide libraries and image libraries.")

set(CPACK_DEBIAN_KDETHUMBNAIL_PACKAGE_NAME kio-thumbnail-dozuvoze)
set(CPACK_DEBIAN_KDETHUMBNAIL_PACKAGE_SECTION kde)
set(CPACK_DEBIAN_KDETHUMBNAIL_PACKAGE_DEPENDS "${DOZUVOZE_DEB_ON_LIBRARY}")
# The MIME types the service entry names come with the tool's package.
set(CPACK_DEBIAN_KDETHUMBNAIL_PACKAGE_RECOMMENDS "dozuvoze (= ${DOZUVOZE_DEB_VERSION})")
set(CPACK_COMPONENT_KDETHUMBNAIL_DESCRIPTION "thumbnails of slides and libraries for KDE file managers\n${DOZUVOZE_DEB_ABOUT}\n\nThis package holds a KIO thumbnail plugin that shows slides, slide libraries\nand image libraries in Dolphin and other KDE file managers, drawn at the\nthumbnail's size.")

# The Python module (in Debian's lib/python3/dist-packages) is built for one
# Python version; numpy views its pictures.
if(DOZUVOZE_PYTHON_FOUND)
  math(EXPR DOZUVOZE_PYTHON_NEXT_MINOR "${Python3_VERSION_MINOR} + 1")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-dozuvoze)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
      "${DOZUVOZE_DEB_ON_LIBRARY}, python3 (>= ${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}), python3 (<< ${Python3_VERSION_MAJOR}.${DOZUVOZE_PYTHON_NEXT_MINOR}), python3-numpy")
  # Slide.from_svg draws through the SVG module, which comes with the tool's package.
  set(CPACK_DEBIAN_PYTHON_PACKAGE_RECOMMENDS "dozuvoze (= ${DOZUVOZE_DEB_VERSION})")
  # dpkg takes maintainer scripts by their file name.
  configure_file(${PROJECT_SOURCE_DIR}/desktop/debian/python3-dozuvoze.prerm ${DOZUVOZE_DEB_CONTROL_DIR}/python/prerm COPYONLY)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_CONTROL_EXTRA ${DOZUVOZE_DEB_CONTROL_DIR}/python/prerm)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  set(CPACK_COMPONENT_PYTHON_DESCRIPTION "Python 3 module for AutoCAD slides and slide libraries\n${DOZUVOZE_DEB_ABOUT}\n\nThis package holds the Python 3 module dozuvoze.")
endif()

# Every package carries the copyright file and the changelog in its doc folder.
# They are installed for the packages only (EXCLUDE_FROM_ALL: CPack installs
# each component by name), not by a plain `cmake --install`.
set(DOZUVOZE_DEB_SOURCE_DIR ${PROJECT_SOURCE_DIR}/desktop/debian)
find_program(DOZUVOZE_GZIP gzip)
if(DOZUVOZE_GZIP)
  execute_process(COMMAND ${DOZUVOZE_GZIP} -9nc ${DOZUVOZE_DEB_SOURCE_DIR}/changelog
                  OUTPUT_FILE ${DOZUVOZE_DEB_CONTROL_DIR}/changelog.gz)
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${DOZUVOZE_DEB_SOURCE_DIR}/changelog)
get_cmake_property(DOZUVOZE_DEB_COMPONENTS COMPONENTS)
foreach(component IN LISTS DOZUVOZE_DEB_COMPONENTS)
  string(TOUPPER ${component} upper)
  set(package ${CPACK_DEBIAN_${upper}_PACKAGE_NAME})
  if(NOT package)
    message(FATAL_ERROR "The install component ${component} has no Debian package: name one in ${CMAKE_CURRENT_LIST_FILE}")
  endif()
  install(FILES ${DOZUVOZE_DEB_SOURCE_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package}
          COMPONENT ${component} EXCLUDE_FROM_ALL)
  if(DOZUVOZE_GZIP)
    install(FILES ${DOZUVOZE_DEB_CONTROL_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package}
            COMPONENT ${component} EXCLUDE_FROM_ALL)
  endif()
  if(EXISTS ${DOZUVOZE_DEB_SOURCE_DIR}/${package}.lintian-overrides)
    install(FILES ${DOZUVOZE_DEB_SOURCE_DIR}/${package}.lintian-overrides
            DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${package}
            COMPONENT ${component} EXCLUDE_FROM_ALL)
  endif()
endforeach()

include(CPack)
