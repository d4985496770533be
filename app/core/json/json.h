#pragma once
// The JSON type of the whole application: keeps key order and tells 1 from 1.0.
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

using Json = nlohmann::ordered_json;

// A record read strictly from JSON did not have the expected shape.
class FormatoInvalido : public std::runtime_error {
public:
    explicit FormatoInvalido(const std::string& detalle) : std::runtime_error(detalle) {}
};
