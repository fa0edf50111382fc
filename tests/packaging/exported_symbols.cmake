# Checks what libDoZuvoze exports (cmake -DNM=<nm> -DCXXFILT=<c++filt>
# -DLIBRARY=<file> -DWORK_DIR=<dir> -P): every defined dynamic symbol carries the
# version tag DOZUVOZE_1; none is an instantiation of the standard library, a
# member of Qt's own classes, a symbol of the library's internal namespaces or
# one of the support helpers; and the API itself is there.
cmake_minimum_required(VERSION 3.16)
foreach(variable NM CXXFILT LIBRARY WORK_DIR)
  if(NOT ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()

# Mangled names, demangled apart: some nm versions demangle no versioned name.
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE listing RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${LIBRARY}: ${errors}")
endif()

set(faults "")
set(names "")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # "<address> <type> <name>[@@version]"
  if(NOT line MATCHES "^[0-9a-fA-F]* ([A-Za-z]) ([^@]+)(@.*)?$")
    continue()
  endif()
  set(type "${CMAKE_MATCH_1}")
  set(name "${CMAKE_MATCH_2}")
  set(version "${CMAKE_MATCH_3}")
  # The version node itself is an absolute symbol.
  if(type STREQUAL "A" AND name STREQUAL "DOZUVOZE_1")
    continue()
  endif()
  if(NOT version STREQUAL "@@DOZUVOZE_1")
    string(APPEND faults "  without the version tag DOZUVOZE_1: ${line}\n")
  endif()
  string(APPEND names "${name}\n")
endforeach()
file(MAKE_DIRECTORY ${WORK_DIR})
file(WRITE ${WORK_DIR}/exported-mangled.txt "${names}")
execute_process(COMMAND ${CXXFILT} INPUT_FILE ${WORK_DIR}/exported-mangled.txt
  OUTPUT_VARIABLE demangled RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${CXXFILT} failed")
endif()

# The entity a demangled name names: without "typeinfo for " and the like, and
# without its parameters (which may well be standard or Qt types).
set(count 0)
string(REPLACE "\n" ";" lines "${demangled}")
foreach(name IN LISTS lines)
  if(name STREQUAL "")
    continue()
  endif()
  math(EXPR count "${count} + 1")
  string(REGEX REPLACE "^(typeinfo name for|typeinfo for|vtable for|VTT for|construction vtable for|guard variable for|non-virtual thunk to|virtual thunk to) " "" entity "${name}")
  string(FIND "${entity}" "(" parenthesis)
  if(parenthesis GREATER -1)
    string(SUBSTRING "${entity}" 0 ${parenthesis} entity)
  endif()
  if(entity MATCHES "(^| |<)(std|__gnu_cxx|__cxxabiv1)::")
    string(APPEND faults "  a standard library symbol: ${name}\n")
  elseif(entity MATCHES "^Q[A-Za-z0-9_]*::")
    string(APPEND faults "  a member of a Qt class: ${name}\n")
  elseif(entity MATCHES "dz::(internal|imagelib|slidelib|slides|reasons|\\(anonymous namespace\\))::")
    string(APPEND faults "  an internal symbol: ${name}\n")
  elseif(entity MATCHES "^dz::(readDevice|copyDevice|WriteFailureLatch|availableCores)($|::)")
    string(APPEND faults "  a helper of dozuvoze-support: ${name}\n")
  elseif(NOT entity MATCHES "^(dz|CDoZuvoze|C_SLD|C_WMF|C_DIB|CKtString|CWin32_StdLib|KtSystemServices|OdAnsiString)(::|$)"
         AND NOT entity MATCHES "^(odrxAlloc|odrxFree|GetKtSystemServices|KTLB_[A-Za-z]+|OpenAldusMetaFileHandle|DrawMetaToDC|DrawBitmapToDC|GetSlideLibListHandle|GetSlideLibList|DelEntryLibList|PrepareSlidesImageList|OpenSlideFileHandle|DrawVec|PolygonFill|memread|fixchar|fetchoffset|SwapReadTwoBytes|SwapWordBytes|SwapDWordBytes|KTDR_ColorRef)$")
    string(APPEND faults "  not in the documented API: ${name}\n")
  endif()
endforeach()

# The API the headers promise is there: a facade function, a class's vtable, a
# free function of the host API and extension functions.
foreach(wanted
    "CDoZuvoze::OpenSlideFile(QString, SlideStruct*)"
    "vtable for C_SLD"
    "KTLB_GetLibraryType(CKtString)"
    "dz::readSlideFile(QString const&, SlideStruct*)"
    "dz::judgeStream(QByteArray const&)"
    "dz::slideFromSvg(QByteArray const&, QSize const&, QByteArray*)"
    "typeinfo for dz::SlideRecordVisitor")
  list(FIND lines "${wanted}" found)
  if(found EQUAL -1)
    string(APPEND faults "  missing: ${wanted}\n")
  endif()
endforeach()

if(faults)
  message(FATAL_ERROR "${LIBRARY} exports what it should not, or lacks its API:\n${faults}")
endif()
message(STATUS "${count} symbols, all of the API, all DOZUVOZE_1")
