#include "DesktopConformance.h"
#include "Win32Driver.h"

// The desktop conformance suite against the Win32 backend, under Wine on the tests' display.
namespace {

DesktopBackend Win32Backend() {
    return {"Win32",
            [](std::string&, bool&) -> std::unique_ptr<DesktopDriver> { return std::make_unique<Win32Driver>(); }};
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Win32, DesktopConformance, testing::Values(Win32Backend()), BackendName);
