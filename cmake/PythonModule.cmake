# Whether the Python module (python/) is built: when Python 3's headers and
# pybind11 are found. It is built for Debian's own /usr/bin/python3, the one the
# system and its package use, unless Python3_EXECUTABLE names another: a python3
# that comes first on PATH (pyenv, a virtual environment) is not the system's.
option(DOZUVOZE_BUILD_PYTHON "Build the Python module dozuvoze when Python 3's headers and pybind11 are found" ON)
set(DOZUVOZE_PYTHON_FOUND OFF)
# A sanitizer build's module would need an instrumented interpreter (the sanitizer
# runtime must be loaded first), so it has none.
if(DOZUVOZE_BUILD_PYTHON AND DOZUVOZE_SANITIZE)
  message(STATUS "Python module dozuvoze: not built with DOZUVOZE_SANITIZE (the interpreter is not instrumented)")
elseif(DOZUVOZE_BUILD_PYTHON AND DOZUVOZE_BUILD_TOOL)
  if(NOT Python3_EXECUTABLE AND EXISTS /usr/bin/python3)
    set(Python3_EXECUTABLE /usr/bin/python3 CACHE FILEPATH "The Python interpreter the dozuvoze module is built for")
  endif()
  find_package(Python3 COMPONENTS Interpreter Development.Module)
  if(Python3_FOUND)
    set(PYBIND11_FINDPYTHON ON)
    find_package(pybind11 2.6 CONFIG QUIET)
  endif()
  if(Python3_FOUND AND pybind11_FOUND)
    set(DOZUVOZE_PYTHON_FOUND ON)
    # The package folder below the prefix where this interpreter looks: Debian's
    # lib/python3/dist-packages (what /usr/bin/python3 finds under /usr), elsewhere
    # lib/python3.X/site-packages.
    execute_process(
      COMMAND ${Python3_EXECUTABLE} -c
        "import sysconfig; s = 'deb_system' if 'deb_system' in sysconfig.get_scheme_names() else 'posix_prefix'; print(sysconfig.get_path('platlib', s, vars={'base': '', 'platbase': ''}).lstrip('/'))"
      OUTPUT_VARIABLE DOZUVOZE_PYTHON_DEFAULT_DIR OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE found_dir)
    if(NOT found_dir EQUAL 0 OR DOZUVOZE_PYTHON_DEFAULT_DIR STREQUAL "")
      set(DOZUVOZE_PYTHON_DEFAULT_DIR lib/python3/dist-packages)
    endif()
    set(DOZUVOZE_PYTHON_INSTALL_DIR ${DOZUVOZE_PYTHON_DEFAULT_DIR} CACHE STRING
        "Where the dozuvoze Python package is installed, relative to the prefix")
    message(STATUS "Python module dozuvoze: for ${Python3_EXECUTABLE} (${Python3_VERSION}), into ${DOZUVOZE_PYTHON_INSTALL_DIR}")
  else()
    message(STATUS "Python module dozuvoze: not built (needs Python 3's headers and pybind11)")
  endif()
endif()
