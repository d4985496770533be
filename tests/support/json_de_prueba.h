#pragma once
// Answers for the models' tests: a JSON text with one key set to another value.
#include "core/json/json.h"

#include <utility>

namespace testing_support {

// `base` parsed, with `clave` set to `valor` (added at the end when absent).
inline Json con(const char* base, const char* clave, Json valor) {
    Json json = Json::parse(base);
    json[clave] = std::move(valor);
    return json;
}

}  // namespace testing_support
