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

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumosample)
set(CPACK_PACKAGE_VENDOR "LUMOSample developers")
set(CPACK_PACKAGE_CONTACT "LUMOSample developers <lumosample@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Simultaneous video capture for the KM3720 board, with a simulated board")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# dpkg-shlibdeps finds the packages of the libraries the programs load; the platform plugin that
# puts a window on the screen, the face that draws the Japanese interface and the image plugin
# that writes TIFF files are loaded at run time, so they are named. The package test checks the
# result against the binaries.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-noto-cjk, qt6-image-formats-plugins")
include(CPack)
