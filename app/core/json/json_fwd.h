#pragma once
// The JSON type by name, for headers that only pass it by reference; core/json/json.h has the library.
#include <nlohmann/json_fwd.hpp>

using Json = nlohmann::ordered_json;
