#pragma once
// The stand-in engine's report: one "key=value" line per thing the host did; texts that may hold any byte
// (the entry point's arguments) are written as lowercase hexadecimal.
#include <string>

namespace standin {

inline std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

}  // namespace standin
