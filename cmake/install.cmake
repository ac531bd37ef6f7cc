# What `cmake --install` puts in place for integrators:
#   lib/                  the deliverables' shared libraries (each finds the
#                         others through a RUNPATH of $ORIGIN), and the
#                         recorder's encoding library platform_media loads,
#                         all named libidentitykit_<target>.so
#   include/identitykit/  their headers, laid out as the code includes them
#                         ("platform/coding/decoder.h", "public-api/...")
#   share/identitykit/resources/
#                         the kit's resources, found from the library's folder
#   lib/cmake/IdentityKit/
#                         find_package(IdentityKit CONFIG): one imported target
#                         per deliverable, IdentityKit::<library>
#   lib/pkgconfig/        identitykit-<library>.pc, one per deliverable
# Tests, benchmarks, the key generator and the sandbox service stay out.

include(CMakePackageConfigHelpers)

# The deliverables and what each holds (the pkg-config description).
set(kit_deliverables
  platform_coding "JSON coding of the kit's platform layer"
  platform_graphics "Colours, interface style and text scans of the kit's platform layer"
  platform "The kit's platform layer: dispatch, HTTP, settings, bundles and more"
  platform_ui "The kit's declarative user interface layer: views, layout, text and painting"
  platform_media "Capture, images and recording of the kit's platform layer"
  platform_web "Hosted web pages of the kit's platform layer (the web engine)"
  platform_window "The kit's desktop window: the screen, input, web pages and the desktop's style"
  portica "The public model of the identity-verification kit"
  covenary "Capture-module identifiers and their JSON contracts"
  lingoset "The translation key tree of the identity-verification kit"
  eventline "The analytics event model of the identity-verification kit"
  tokenry "Design tokens of the identity-verification kit"
  core "The identity-verification kit's core"
  umbrix "The entry object of the identity-verification kit")

set(kit_install_cmakedir ${CMAKE_INSTALL_LIBDIR}/cmake/IdentityKit)
set(kit_install_pkgconfigdir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

set(kit_libraries)
while(kit_deliverables)
  list(POP_FRONT kit_deliverables library description)
  list(APPEND kit_libraries ${library})
  set(kit_description_${library} "${description}")
endwhile()

foreach(library IN LISTS kit_libraries platform_media_mp4)
  # Every installed file carries the kit's prefix (kit_name_library_file).
  get_target_property(output_name ${library} OUTPUT_NAME)
  if(NOT output_name STREQUAL "${KIT_LIBRARY_NAME_PREFIX}${library}")
    message(FATAL_ERROR "${library} is installed without the kit's file name: "
      "call kit_name_library_file(${library})")
  endif()
endforeach()

foreach(library IN LISTS kit_libraries)
  # Consumers compile with the standard the headers are written in.
  target_compile_features(${library} PUBLIC cxx_std_20)
  set_target_properties(${library} PROPERTIES
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}
    INSTALL_RPATH "$ORIGIN")
  # A library names only the libraries it uses: each one named is loaded
  # with it, in every process. Inline members stay inside the library that
  # compiled them (their local statics stay shared), which keeps them out of
  # the symbol tables the loader reads and searches at every start. A call
  # from a library to its own functions is bound when it is linked, not
  # looked up by the loader at the first call; what the loader still
  # relocates by address alone is packed, unless the build is meant for a
  # loader older than glibc 2.36.
  target_link_options(${library} PRIVATE LINKER:--as-needed LINKER:-Bsymbolic-functions)
  if(KIT_PACK_RELATIVE_RELOCS)
    target_link_options(${library} PRIVATE LINKER:-z,pack-relative-relocs)
  endif()
  set_target_properties(${library} PROPERTIES VISIBILITY_INLINES_HIDDEN ON)
endforeach()

install(TARGETS ${kit_libraries} EXPORT IdentityKitTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${KIT_INSTALL_INCLUDEDIR})
# Loaded by platform_media from its own folder at the first recording.
install(TARGETS platform_media_mp4 LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})

# Headers: every header of the deliverables' folders outside tests/ and
# internal/ (headers that name the libraries behind a deliverable; the
# generated headers are installed by translation-keys/ and design-tokens/).
file(GLOB_RECURSE kit_headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
  platform/*.h public-api/*.h module-contracts/*.h translation-keys/*.h analytics-events/*.h
  design-tokens/*.h Core/*.h entry/*.h)
list(FILTER kit_headers EXCLUDE REGEX "(^|/)(tests|generator|internal)/")
foreach(header IN LISTS kit_headers)
  cmake_path(GET header PARENT_PATH folder)
  install(FILES ${header} DESTINATION ${KIT_INSTALL_INCLUDEDIR}/${folder})
endforeach()

install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/ DESTINATION ${KIT_INSTALL_RESOURCESDIR})

# The CMake package.
install(EXPORT IdentityKitTargets NAMESPACE IdentityKit:: DESTINATION ${kit_install_cmakedir})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/IdentityKitConfig.cmake.in
  ${PROJECT_BINARY_DIR}/IdentityKitConfig.cmake
  INSTALL_DESTINATION ${kit_install_cmakedir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/IdentityKitConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/IdentityKitConfig.cmake
  ${PROJECT_BINARY_DIR}/IdentityKitConfigVersion.cmake
  DESTINATION ${kit_install_cmakedir})

# pkg-config: Requires lists what a library links publicly, so private
# dependencies (GLib, libcurl, OpenSSL, utf8proc, Cairo, Pango) never reach a
# consumer's flags. The prefix is found from the file's own place, so the tree
# can move.
file(RELATIVE_PATH kit_pc_prefix
  ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" kit_pc_prefix "\${pcfiledir}/${kit_pc_prefix}")
foreach(library IN LISTS kit_libraries)
  set(kit_pc_requires)
  get_target_property(links ${library} INTERFACE_LINK_LIBRARIES)
  foreach(link IN LISTS links)
    if(link IN_LIST kit_libraries)
      list(APPEND kit_pc_requires identitykit-${link})
    elseif(link STREQUAL "nlohmann_json::nlohmann_json")
      list(APPEND kit_pc_requires nlohmann_json)
    elseif(link)
      message(FATAL_ERROR "${library} links ${link} publicly: give it a pkg-config name here")
    endif()
  endforeach()
  list(JOIN kit_pc_requires " " kit_pc_requires)
  set(kit_pc_name identitykit-${library})
  set(kit_pc_description "${kit_description_${library}}")
  get_target_property(kit_pc_library ${library} OUTPUT_NAME)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/identitykit.pc.in
    ${PROJECT_BINARY_DIR}/pkgconfig/${kit_pc_name}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/${kit_pc_name}.pc
    DESTINATION ${kit_install_pkgconfigdir})
endforeach()
