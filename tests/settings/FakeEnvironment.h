/*
 * Wraps a fixed name-to-value map as an EnvironmentLookup, so tests choose variables without
 * reading the real environment.
 */
#pragma once

#include <map>
#include <string>

#include "settings/ProgramPaths.h"

// An environment of a few variables.
inline EnvironmentLookup Environment(std::map<std::string, std::string> variables) {
    return [variables = std::move(variables)](const char* name) -> const char* {
        const auto it = variables.find(name);
        return it == variables.end() ? nullptr : it->second.c_str();
    };
}
