/*
 * Keeps the consultations of all pets in one list and serves them by pet and by consultation id. A
 * test first adds a pet, which creates that pet's routes; a POST there stores a consultation,
 * which the routes made in the constructor can then read, edit and share as a link.
 */
#include "support/backend_veterinaria.h"

namespace testing_support {

namespace {

FakeResponse noEncontrada() { return FakeResponse::json(404, Json{{"message", "No encontrado."}}); }

}  // namespace

BackendVeterinaria::BackendVeterinaria(BackendDePrueba& backend) : ParteDelBackend(backend) {
    // The consultation routes exist before the consultations do (a route cannot be added while one is answered).
    for (int n = 1; n <= kConsultasPosibles; ++n) {
        const QString id = QStringLiteral("c-%1").arg(n);
        const QString ruta = QStringLiteral("/veterinaria/consultas/") + id;
        on("GET", ruta, [this, id](const FakeRequest&) {
            const Json* c = buscar(id);
            return c ? FakeResponse::json(200, *c) : noEncontrada();
        });
        on("PUT", ruta, [this, id](const FakeRequest& pedido) {
            Json* c = buscar(id);
            if (!c) return noEncontrada();
            const Json cambios = pedido.json();
            // Merges the top level only: a key sent replaces the stored value whole, the rest stay
            // as they were.
            for (auto it = cambios.begin(); it != cambios.end(); ++it) (*c)[it.key()] = it.value();
            return FakeResponse::json(200, *c);
        });
        on("POST", ruta + QStringLiteral("/enlace"), [this, id](const FakeRequest&) {
            if (!buscar(id)) return noEncontrada();
            const QString enlace = enlaceDe(id);
            return FakeResponse::json(
                200, Json{{"enlace", enlace.toStdString()},
                          {"vence", nullptr},
                          {"whatsapp", ("https://wa.me/?text=" + QUrl::toPercentEncoding(enlace)).toStdString()}});
        });
    }
}

// Adds routes, so call it from the test and not from within a handler. The pet is copied into its
// route: changing the caller's Json afterwards does not alter the answer.
void BackendVeterinaria::agregarMascota(const Json& mascota) {
    const QString id = QString::fromStdString(mascota.at("id").get<std::string>());
    const QString base = QStringLiteral("/veterinaria/mascotas/") + id;
    on("GET", base, [mascota](const FakeRequest&) { return FakeResponse::json(200, mascota); });
    on("GET", base + QStringLiteral("/adjuntos"),
       [](const FakeRequest&) { return FakeResponse::json(200, Json::array()); });
    on("GET", base + QStringLiteral("/consultas"), [this, id](const FakeRequest&) {
        Json lista = Json::array();
        for (const Json& c : m_consultas)
            if (c.at("mascota_id").get<std::string>() == id.toStdString()) lista.push_back(c);
        return FakeResponse::json(200, Json{{"data", lista}});
    });
    on("POST", base + QStringLiteral("/consultas"), [this, id](const FakeRequest& p) { return crearConsulta(id, p); });
}

FakeResponse BackendVeterinaria::crearConsulta(const QString& mascotaId, const FakeRequest& pedido) {
    // The limit is shared by all pets, as the ids are: six consultations of one pet would use up
    // "c-1" to "c-6" if the limit were six.
    if (m_consultas.size() >= size_t(kConsultasPosibles))
        return FakeResponse::json(500, Json{{"message", "Sin lugar."}});
    Json c = pedido.json();
    // These fields are set after the body is read, so they win over any the request sent under the
    // same keys.
    c["id"] = QStringLiteral("c-%1").arg(m_consultas.size() + 1).toStdString();
    c["mascota_id"] = mascotaId.toStdString();
    c["atendida_at"] = servidor().ahora().toUTC().toString(Qt::ISODate).toStdString();
    c["veterinario"] = Json{{"name", "Ana Gómez"}};
    m_consultas.push_back(c);
    return FakeResponse::json(201, c);
}

// Points into `m_consultas`, so it holds only until the next consultation is added.
Json* BackendVeterinaria::buscar(const QString& consultaId) {
    for (Json& c : m_consultas)
        if (c.at("id").get<std::string>() == consultaId.toStdString()) return &c;
    return nullptr;
}

QString BackendVeterinaria::enlaceDe(const QString& consultaId) const {
    return QStringLiteral("https://recetas.veterinariadelsol.example/r/") + consultaId;
}

}  // namespace testing_support
