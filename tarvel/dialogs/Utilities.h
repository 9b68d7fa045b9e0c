#pragma once

#include <string>

// The platform's flags are 1 or 0 in an int; the program's are bool.
int boolToBOOL(const bool& b);
// Only exactly 1 is true: a stored 2 or -1 is not a valid flag.
bool BOOLTobool(const int& v);

// The decimal text of n, as "%d" writes it.
std::string IntToStr(const int& n);
