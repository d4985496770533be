#pragma once
// What every fuzz target shares: the input as text and the one failure a reader may give.
#include "core/json/json.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace fuzz {

inline std::string_view texto(const std::uint8_t* datos, std::size_t largo) {
    return {reinterpret_cast<const char*>(datos), largo};
}

// Runs a strict reader. FormatoInvalido is its one way to refuse; anything else escapes and the fuzzer
// reports it.
template <typename F>
void leyendo(F&& leer) {
    try {
        std::forward<F>(leer)();
    } catch (const FormatoInvalido&) {
    }
}

}  // namespace fuzz
