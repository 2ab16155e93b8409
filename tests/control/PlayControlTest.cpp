#include <gtest/gtest.h>

#include "PlayFixture.h"
