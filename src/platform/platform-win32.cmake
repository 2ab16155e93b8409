# Windows: the Win32 desktop (user32, gdi32), files through the Win32 calls, downloads through WinHTTP.
target_sources(wenzo_platform PRIVATE win32/Win32Capture.cpp win32/Win32Files.cpp win32/Win32Platform.cpp win32/Win32Text.cpp
                                     win32/WinHttpGet.cpp)
target_link_libraries(wenzo_platform PRIVATE user32 gdi32 winhttp)
target_compile_definitions(wenzo_platform PRIVATE WENZO_HAVE_WIN32 WIN32_LEAN_AND_MEAN NOMINMAX)
