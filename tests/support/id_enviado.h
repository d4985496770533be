#pragma once
// A write's body as sent, with its "id" of the person's action apart (a random UUID that a test cannot know).
#include "core/json/json.h"

#include <QString>
#include <QUuid>

#include <string>

namespace testing_support {

// The "id" of `cuerpo`, or an empty text when it has none or it is not a UUID.
inline QString idEnviado(const Json& cuerpo) {
    if (!cuerpo.is_object() || !cuerpo.contains("id") || !cuerpo["id"].is_string()) return {};
    const QString id = QString::fromStdString(cuerpo["id"].get<std::string>());
    return QUuid::fromString(id).isNull() ? QString() : id;
}

// `cuerpo` without its "id", as compact JSON text.
inline std::string sinId(Json cuerpo) {
    if (cuerpo.is_object()) cuerpo.erase("id");
    return cuerpo.dump();
}

}  // namespace testing_support
