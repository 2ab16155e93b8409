find_package(X11 REQUIRED)
if(NOT X11_Xext_FOUND OR NOT X11_XTest_FOUND OR NOT X11_xcb_FOUND OR NOT X11_X11_xcb_FOUND)
  message(FATAL_ERROR "the X11 backend needs libxext-dev, libxtst-dev, libxcb1-dev and libx11-xcb-dev "
                      "(scripts/deps/x11.txt)")
endif()
target_sources(wenzo_platform PRIVATE x11/X11Capture.cpp x11/X11ChildList.cpp x11/X11ErrorTrap.cpp
                                       x11/X11Free.cpp x11/X11Platform.cpp x11/X11Property.cpp)
# Xlib for most calls; XCB on the same connection where several requests go out in one flight.
target_link_libraries(wenzo_platform PRIVATE X11::X11 X11::Xext X11::Xtst X11::xcb X11::X11_xcb)
target_compile_definitions(wenzo_platform PRIVATE WENZO_HAVE_X11)
