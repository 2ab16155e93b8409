# Windows: files through the Win32 calls and downloads through WinHTTP.
target_sources(wenzo_platform PRIVATE win32/Win32Files.cpp win32/WinHttpGet.cpp)
target_link_libraries(wenzo_platform PRIVATE winhttp)
target_compile_definitions(wenzo_platform PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX)
