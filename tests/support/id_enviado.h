#pragma once
// A write's body as sent, with its "id" of the person's action apart (a random UUID that a test cannot know), and a
// route that honours that id as a backend that keeps it does.
#include "core/json/json.h"
#include "support/fake_backend.h"

#include <QHash>
#include <QString>
#include <QUuid>

#include <memory>
#include <string>
#include <utility>

namespace testing_support {

// The "id" of `cuerpo`, or an empty text when it has none or it is not a UUID.
inline QString idEnviado(const Json& cuerpo) {
    if (!cuerpo.is_object() || !cuerpo.contains("id") || !cuerpo["id"].is_string()) return {};
    const QString id = QString::fromStdString(cuerpo["id"].get<std::string>());
    return QUuid::fromString(id).isNull() ? QString() : id;
}

// Whether the body's first key is the "id" of the person's action (a UUID).
inline bool conIdPrimero(const Json& cuerpo) {
    return cuerpo.is_object() && !cuerpo.empty() && cuerpo.begin().key() == "id" && !idEnviado(cuerpo).isEmpty();
}

// `cuerpo` without its "id", as compact JSON text.
inline std::string sinId(Json cuerpo) {
    if (cuerpo.is_object()) cuerpo.erase("id");
    return cuerpo.dump();
}

// A write route that honours the person's action "id": the first request with an id is handled by `manejar`; a
// repeat of that id is answered as the first was (the record it made), never handled a second time. A request
// without an id is handled every time.
//
//   backend.on("POST", "/remitos", unaVezPorId([&](const FakeRequest& r) { return crearRemito(r); }));
inline FakeBackend::Handler unaVezPorId(FakeBackend::Handler manejar) {
    auto respondidas = std::make_shared<QHash<QString, FakeResponse>>();
    return [respondidas, manejar = std::move(manejar)](const FakeRequest& pedido) {
        Json cuerpo;
        try {
            cuerpo = pedido.json();
        } catch (const std::exception&) {
        }
        const QString id = idEnviado(cuerpo);
        if (const auto hecha = respondidas->constFind(id); !id.isEmpty() && hecha != respondidas->cend()) return *hecha;
        FakeResponse respuesta = manejar(pedido);
        const bool hecho =
            respuesta.behaviour == FakeResponse::Behaviour::Answer && respuesta.status >= 200 && respuesta.status < 300;
        if (!id.isEmpty() && hecho) respondidas->insert(id, respuesta);
        return respuesta;
    };
}

}  // namespace testing_support
