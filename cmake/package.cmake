# What a release ships, laid out as a driver vendor drops it into a driver
# package (docs/packaging.md). scripts/package builds the shipped targets of
# the win64, win32 and release presets, installs the component "package" of
# each into one staging folder, strips the programs and zips the folder.
set(FAX_PACKAGE_COMPONENT package)

if(FAX_BUILD STREQUAL "win64")
  install(TARGETS faxsheet RUNTIME DESTINATION x64 COMPONENT ${FAX_PACKAGE_COMPONENT})
  install(FILES ${PROJECT_BINARY_DIR}/bin/${FAX_MODEL}ML.CHM DESTINATION x64 COMPONENT ${FAX_PACKAGE_COMPONENT})
  install(FILES ${PROJECT_SOURCE_DIR}/tools/faxhost/sample/template.ini DESTINATION x64
    RENAME ${FAX_MODEL}CP.INI COMPONENT ${FAX_PACKAGE_COMPONENT})
  install(TARGETS faxbook RUNTIME DESTINATION tools COMPONENT ${FAX_PACKAGE_COMPONENT})
  install(FILES ${PROJECT_SOURCE_DIR}/tools/faxbook/sample/book.csv DESTINATION tools/sample COMPONENT ${FAX_PACKAGE_COMPONENT})
  install(FILES ${PROJECT_SOURCE_DIR}/docs/faxbook.1 DESTINATION tools COMPONENT ${FAX_PACKAGE_COMPONENT})
  install(FILES
      ${PROJECT_SOURCE_DIR}/docs/packaging.md
      ${PROJECT_SOURCE_DIR}/docs/host-contract.md
      ${PROJECT_SOURCE_DIR}/docs/installer-contract.md
      ${PROJECT_SOURCE_DIR}/docs/template-authoring.md
      ${PROJECT_SOURCE_DIR}/docs/address-books.md
    DESTINATION docs COMPONENT ${FAX_PACKAGE_COMPONENT})
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/images DESTINATION docs COMPONENT ${FAX_PACKAGE_COMPONENT})
  install(FILES ${PROJECT_SOURCE_DIR}/CHANGELOG.md DESTINATION . COMPONENT ${FAX_PACKAGE_COMPONENT})
elseif(FAX_BUILD STREQUAL "win32")
  install(TARGETS portwise RUNTIME DESTINATION x86 COMPONENT ${FAX_PACKAGE_COMPONENT})
elseif(FAX_BUILD STREQUAL "release")
  install(TARGETS faxbook RUNTIME DESTINATION tools COMPONENT ${FAX_PACKAGE_COMPONENT})
endif()
