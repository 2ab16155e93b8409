# The in-memory desktop: always built, it carries the tests that need no display.
target_sources(wenzo_platform PRIVATE sim/SimDesktop.cpp sim/PixelSource.cpp)
target_compile_definitions(wenzo_platform PRIVATE WENZO_HAVE_SIM)
