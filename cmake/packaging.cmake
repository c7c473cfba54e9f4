# What `--target package` makes: a Debian package of the Linux program, a zip of the Windows one.
# The version is the project's, set once at the top of the tree.
set(CPACK_PACKAGE_NAME tavorix)
set(CPACK_PACKAGE_VENDOR "The Tavorix developers")
set(CPACK_PACKAGE_CONTACT "The Tavorix developers <tavorix@corvane.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "watch free memory and processor load from the tray")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR})

if(TAVORIX_BACKEND STREQUAL "linux")
  # The changelog's newest entry must name this version.
  file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/debian/changelog changelog_head LIMIT_COUNT 1)
  if(NOT changelog_head MATCHES "^tavorix \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/debian/changelog does not begin with version ${PROJECT_VERSION}")
  endif()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # Qt's Wayland platform is a plugin loaded at run time, which the library scan cannot see.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-wayland")
  # xdg-open opens the window's two links.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "http://www.corvane.example/")
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tavorix sits in the desktop's notification area with an icon that shows the
amount of free physical memory as a coloured number while it is 32 MB or less,
and one small window with the free memory and the processor's load.
.
It optimises memory on demand, at a fixed interval or when free memory
falls to an alarm level, by taking a chosen number of megabytes from a heap
of its own as 65,536 blocks and handing them straight back. Its settings
survive restarts, and it can start itself at log-in.")
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
elseif(TAVORIX_BACKEND STREQUAL "win32")
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME tavorix-${PROJECT_VERSION}-win64)
else()
  return()
endif()

include(CPack)
