# The editions: one viewer program per year, all built from the same sources.
# ranoslov_edition() adds one line of the table; everything not in the table
# follows from the year (see ranoslov_edition_names).
#
#   ranoslov_edition(<year>
#     VERSION <text> <a.b.c.d>            the viewer's ProductVersion and its
#                                         fixed version (also the fixed file
#                                         version)
#     RELEASED <d.m.yyyy>                 the viewer's FileVersion: the day the
#                                         edition was released; also the date
#                                         of the package's members
#     INSTALLER_VERSION <text> <a.b.c.d>  the installer's FileVersion
#     INSTALLER_PRODUCT_VERSION <text> <a.b.c.d>)  and its ProductVersion
macro(ranoslov_edition year)
  cmake_parse_arguments(_edition "" "RELEASED" "VERSION;INSTALLER_VERSION;INSTALLER_PRODUCT_VERSION" ${ARGN})
  foreach(_field IN ITEMS VERSION INSTALLER_VERSION INSTALLER_PRODUCT_VERSION)
    list(LENGTH _edition_${_field} _count)
    if(NOT _count EQUAL 2)
      message(FATAL_ERROR "ranoslov_edition(${year}): ${_field} takes a text and a fixed version")
    endif()
    list(GET _edition_${_field} 0 RANOSLOV_${year}_${_field})
    list(GET _edition_${_field} 1 RANOSLOV_${year}_${_field}_NUMBER)
  endforeach()
  if(NOT _edition_RELEASED MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9][0-9][0-9][0-9])$")
    message(FATAL_ERROR "ranoslov_edition(${year}): RELEASED '${_edition_RELEASED}' is not d.m.yyyy")
  endif()
  set(RANOSLOV_${year}_RELEASED "${_edition_RELEASED}")
  if(NOT EXISTS "${PROJECT_SOURCE_DIR}/viewer/texts/${year}.txt")
    message(FATAL_ERROR "ranoslov_edition(${year}): viewer/texts/${year}.txt is missing")
  endif()
  list(APPEND RANOSLOV_EDITIONS ${year})
endmacro()

# 2007: the versions of the edition as first shipped, kept.
# 2026 and 2027: the same program, 19 years on (Unicode at the system's edge,
# the editions' hand-over), so a new major version, the same for both: their
# programs differ only in the year and its texts, which the names carry. Both
# released on 11 December 2026, with the installer that moves their files.
set(RANOSLOV_EDITIONS "")
ranoslov_edition(2007 VERSION "1.13" 1.13.0.0 RELEASED "27.12.2006"
                 INSTALLER_VERSION "1.2" 1.20.0.0 INSTALLER_PRODUCT_VERSION "1.11" 1.11.0.0)
ranoslov_edition(2026 VERSION "2.0" 2.0.0.0 RELEASED "11.12.2026"
                 INSTALLER_VERSION "2.0" 2.0.0.0 INSTALLER_PRODUCT_VERSION "2.0" 2.0.0.0)
ranoslov_edition(2027 VERSION "2.0" 2.0.0.0 RELEASED "11.12.2026"
                 INSTALLER_VERSION "2.0" 2.0.0.0 INSTALLER_PRODUCT_VERSION "2.0" 2.0.0.0)

# The names that follow from a year, set in the caller's scope:
# RANOSLOV_TITLE ("Ranoslov 2026"), RANOSLOV_VIEWER_NAME ("RS26"; "RS" for
# 2001), RANOSLOV_TEXTS (viewer/texts/2026.txt), RANOSLOV_EDITION_DIR (the
# edition's folder in the build) and RANOSLOV_SUFFIX: the default edition's
# targets carry no suffix (viewer, installer, manual, package_zip), every
# other edition's "_<year>" (viewer_2026).
macro(ranoslov_edition_names year)
  set(RANOSLOV_TITLE "Ranoslov ${year}")
  math(EXPR _ranoslov_number "${year} - 2000")
  if(_ranoslov_number EQUAL 1)
    set(RANOSLOV_VIEWER_NAME "RS")
  else()
    set(RANOSLOV_VIEWER_NAME "RS${_ranoslov_number}")
  endif()
  set(RANOSLOV_TEXTS "${PROJECT_SOURCE_DIR}/viewer/texts/${year}.txt")
  set(RANOSLOV_EDITION_DIR "${CMAKE_BINARY_DIR}/${year}")
  if("${year}" STREQUAL "${RANOSLOV_YEAR}")
    set(RANOSLOV_SUFFIX "")
  else()
    set(RANOSLOV_SUFFIX "_${year}")
  endif()
endmacro()

# The default edition: the one the host tests check, and whose files also lie
# at the top of the build folder (RS7.EXE, INSTALL.EXE, RS7.RTF), as the only
# edition's did before there were more.
set(RANOSLOV_YEAR 2007 CACHE STRING "The default edition, one of the years in cmake/edition.cmake")
if(NOT RANOSLOV_YEAR IN_LIST RANOSLOV_EDITIONS)
  message(FATAL_ERROR "RANOSLOV_YEAR ${RANOSLOV_YEAR} is no edition: ${RANOSLOV_EDITIONS}")
endif()
ranoslov_edition_names(${RANOSLOV_YEAR})
