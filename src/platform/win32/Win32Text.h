#pragma once

#include <string>
#include <string_view>

// Wenzo's strings are UTF-8; Windows speaks UTF-16. Text that is not valid UTF-8 widens to nothing.
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);
