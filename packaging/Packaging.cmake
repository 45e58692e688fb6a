# What `cmake --install` puts in place and the Debian package CPack builds from it.
set(LUMO_SAMPLES_DIR ${CMAKE_INSTALL_DATADIR}/lumosample/samples)

if(TARGET lumograb)
  install(TARGETS lumograb RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/samples/ DESTINATION ${LUMO_SAMPLES_DIR})

# The launcher starts the application in the samples, so its chooser lists the sample boards
# wherever no configuration folder of a real board exists. The prefix is known only when
# installing (CPack installs under its own), so the file is written then.
install(CODE "
  set(LUMO_SAMPLES_DIR \"\${CMAKE_INSTALL_PREFIX}/${LUMO_SAMPLES_DIR}\")
  configure_file(\"${CMAKE_CURRENT_LIST_DIR}/lumosample.desktop.in\" \"${PROJECT_BINARY_DIR}/packaging/lumosample.desktop\" @ONLY)
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\" TYPE FILE
       FILES \"${PROJECT_BINARY_DIR}/packaging/lumosample.desktop\")
")
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lumosample.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/org.lumosample.lumosample.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The one address of the package's maintainer, the changelog's signer and the upstream contact.
set(LUMO_PACKAGE_CONTACT "LUMOSample developers <lumosample-devel@lumosample.org>"
    CACHE STRING "Maintainer of the Debian package: name <address>")
set(LUMO_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/lumosample)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/copyright.in ${PROJECT_BINARY_DIR}/packaging/copyright @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/copyright DESTINATION ${LUMO_DOC_DIR})

# Debian compresses manual pages and changelogs with gzip -9n: the greatest compression, and no
# name or time stamp inside, so that the same source gives the same package.
find_program(LUMO_GZIP gzip REQUIRED)
set(compressed "")
foreach(source ${CMAKE_CURRENT_LIST_DIR}/man/lumosample.1 ${CMAKE_CURRENT_LIST_DIR}/man/lumograb.1
               ${PROJECT_BINARY_DIR}/packaging/changelog)
  get_filename_component(name ${source} NAME)
  set(plain ${PROJECT_BINARY_DIR}/packaging/gz/${name})
  add_custom_command(OUTPUT ${plain}.gz
                     COMMAND ${CMAKE_COMMAND} -E copy ${source} ${plain}
                     COMMAND ${LUMO_GZIP} -9nf ${plain}
                     DEPENDS ${source}
                     VERBATIM)
  list(APPEND compressed ${plain}.gz)
endforeach()
add_custom_target(lumo_compressed_docs ALL DEPENDS ${compressed})
install(FILES ${PROJECT_BINARY_DIR}/packaging/gz/lumosample.1.gz ${PROJECT_BINARY_DIR}/packaging/gz/lumograb.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_BINARY_DIR}/packaging/gz/changelog.gz DESTINATION ${LUMO_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumosample)
set(CPACK_PACKAGE_VENDOR "LUMOSample developers")
set(CPACK_PACKAGE_CONTACT "${LUMO_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Simultaneous video capture for the KM3720 board, with a simulated board")
# The lines after the summary, which CPack puts first; it indents them and writes " ." for the
# empty line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "The operator's viewer of the KM3720 analog image capture board with two or
four video channels: it opens the board with a video configuration file,
grabs once or every 50 ms, shows the four channel images in a 2x2 grid,
zoomed together or as an A-scope profile, sets channel, trigger mode, image
type, binarization level, exposure and video offset, and saves the four
images as files.

A simulated board configured by an .ini file stands in for the hardware, with
moving test patterns or replayed images; GenICam cameras through Aravis, or
any video source GStreamer reads (a V4L2 capture card, RTSP encoders, files),
can serve as the channels. The command-line grabber lumograb drives the same
board for scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# dpkg-shlibdeps finds the packages of the libraries the programs load; the platform plugin that
# puts a window on the screen, the face that draws the Japanese interface and the image plugin
# that writes TIFF files are loaded at run time, so they are named. The package test checks the
# result against the binaries.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The GStreamer board's conversion (videoconvert, videoscale, appsink) is in the base plugins; the
# good plugins read V4L2 capture cards, RTSP encoders and common files.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, fonts-noto-cjk, qt6-image-formats-plugins, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good")
# Qt's own texts (a message box's details button, a line edit's menu) in Japanese, as the rest of
# the interface; without them those few stay English and everything works, so it is recommended
# (installed by default) rather than required.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
include(CPack)
