#pragma once

#include <gtest/gtest.h>

#include <string>

#include "TempDir.h"
#include "settings/CConfig.h"
#include "settings/IniFile.h"

// A settings file in a fresh folder of its own.
class IniFileOnDisk : public testing::Test {
protected:
    TempDir dir;
    std::string path = dir.File("Zolvane.ini");
};
