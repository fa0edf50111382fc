# A Debian package of everything the install() rules install, made from the
# build tree with `cpack -G DEB`. Whatever a later install() rule adds (plugins,
# data files) goes into the package without an edit here.
set(CPACK_PACKAGE_NAME dozuvoze)
set(CPACK_PACKAGE_VENDOR "DoZuvoze")
set(CPACK_PACKAGE_CONTACT "DoZuvoze developers <dev@dozuvoze.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Slide and image library picture library, its command-line tool and desktop manager")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"DoZuvoze reads AutoCAD slide files and slide libraries and draws slides into
Qt pixmaps, builds slide libraries, and maintains image libraries of named
bitmaps, metafiles and slides.
This package holds libDoZuvoze, its headers, CMake package and pkg-config
file, the translations of its messages, the dozuvoze command-line tool
with its manual page and bash completion, dozuvoze-manager (a desktop program
that browses, views and changes slides and libraries), a Qt 5 image format plugin that
lets every Qt program read slides and slide libraries, and the shared MIME
types, thumbnailer and KImageIO entries that bring slides to the desktop,
and the Python 3 module dozuvoze.")
# Run-time dependencies come from the binaries themselves.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
# Building against the library needs Qt's development files as well.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qtbase5-dev, pkg-config")
# The Python module (in Debian's lib/python3/dist-packages) is built for one
# Python version; numpy views its pictures.
if(DOZUVOZE_PYTHON_FOUND)
  math(EXPR DOZUVOZE_PYTHON_NEXT_MINOR "${Python3_VERSION_MINOR} + 1")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
      "python3 (>= ${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}), python3 (<< ${Python3_VERSION_MAJOR}.${DOZUVOZE_PYTHON_NEXT_MINOR})")
  string(APPEND CPACK_DEBIAN_PACKAGE_SUGGESTS ", python3-numpy")
endif()

include(CPack)
