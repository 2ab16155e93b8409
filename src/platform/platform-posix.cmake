# HTTP downloads through libcurl and files through the POSIX calls, wherever the system is not Windows.
find_package(CURL REQUIRED)
target_sources(wenzo_platform PRIVATE curl/CurlHttpGet.cpp posix/PosixFiles.cpp)
target_link_libraries(wenzo_platform PRIVATE CURL::libcurl)
