#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DesktopDriver.h"

// The platform behaviours every desktop backend must show, written once (DesktopConformance.cpp)
// and run against each backend by a one-line instantiation beside its driver:
//   INSTANTIATE_TEST_SUITE_P(Sim, DesktopConformance, testing::Values(SimBackend()), BackendName);
class DesktopConformance : public testing::TestWithParam<DesktopBackend> {
protected:
    void SetUp() override;
    void TearDown() override;

    Platform& Desktop() { return driver->Desktop(); }
    // A shown, active test window; the test fails (and 0 comes back) when the driver cannot make one.
    WindowHandle Make(const std::string& title, Point origin, Size size, int seed);

    std::unique_ptr<DesktopDriver> driver;
};

std::string BackendName(const testing::TestParamInfo<DesktopBackend>& info);
