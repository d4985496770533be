#pragma once
// What the stateful test backends read of a request's JSON body: a missing or mistyped key reads as empty, a body
// that is not an object as an empty one, as a lenient backend would.
#include "support/fake_backend.h"

#include <QString>

namespace testing_support {

inline QString textoDe(const Json& cuerpo, const char* clave) {
    const auto it = cuerpo.find(clave);
    return it != cuerpo.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

inline qint64 enteroDe(const Json& cuerpo, const char* clave) {
    const auto it = cuerpo.find(clave);
    return it != cuerpo.end() && it->is_number_integer() ? it->get<qint64>() : 0;
}

inline Json cuerpoDe(const FakeRequest& pedido) {
    try {
        Json j = pedido.json();
        return j.is_object() ? j : Json::object();
    } catch (...) {
        return Json::object();
    }
}

}  // namespace testing_support
