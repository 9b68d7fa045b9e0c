#include "tarvel/dialogs/Utilities.h"

int boolToBOOL(const bool& b) {
    return b ? 1 : 0;
}

bool BOOLTobool(const int& v) {
    return v == 1;
}

std::string IntToStr(const int& n) {
    return std::to_string(n);
}
