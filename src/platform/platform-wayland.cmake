find_package(PkgConfig REQUIRED)
pkg_check_modules(WENZO_WAYLAND_DEPS IMPORTED_TARGET libpipewire-0.3 gio-2.0 gio-unix-2.0)
if(NOT WENZO_WAYLAND_DEPS_FOUND)
  message(FATAL_ERROR "the Wayland backend needs libpipewire-0.3-dev, libspa-0.2-dev and libglib2.0-dev "
                      "(scripts/deps/wayland.txt), or -DWENZO_BUILD_WAYLAND=OFF")
endif()
target_sources(wenzo_platform PRIVATE wayland/BusLink.cpp wayland/FrameCopy.cpp wayland/MutterSession.cpp
                                      wayland/PipeWireStream.cpp wayland/PortalSession.cpp wayland/WaylandPlatform.cpp)
# The PipeWire headers build their parameter objects with C compound literals.
set_source_files_properties(wayland/PipeWireStream.cpp PROPERTIES COMPILE_OPTIONS "-Wno-pedantic")
target_link_libraries(wenzo_platform PRIVATE PkgConfig::WENZO_WAYLAND_DEPS)
target_compile_definitions(wenzo_platform PRIVATE WENZO_HAVE_WAYLAND)
