/*
 * Answers the owner routes from one in-memory list, so an owner registered by POST shows up in the
 * search, the single read, the edit and the customer view alike. The constructor wires every route
 * up front; the handlers then look the owner up by id on each request and answer 404 while it is
 * not registered. Registration bodies are kept apart from the owners made from them, so a test can
 * compare what was sent with what was stored.
 */
#include "support/backend_duenos.h"

namespace testing_support {

namespace {

FakeResponse duenoNoEncontrado() { return FakeResponse::json(404, Json{{"message", "No encontrado."}}); }

// Everything fits on one page. The size is read before the move, since afterwards `data` no longer
// holds the list to count.
Json paginaDeDuenos(Json data) {
    const auto n = data.size();
    return Json{{"data", std::move(data)}, {"current_page", 1}, {"last_page", 1}, {"total", n}};
}

// A missing key, a null or a non-string value gives an empty string, so an owner stored with a
// null "telefono" can be searched without an exception.
QString textoDeClave(const Json& j, const char* clave) {
    const auto it = j.find(clave);
    return it != j.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

bool coincide(const Json& dueno, const QString& busqueda) {
    if (textoDeClave(dueno, "nombre").contains(busqueda, Qt::CaseInsensitive) ||
        textoDeClave(dueno, "telefono").contains(busqueda, Qt::CaseInsensitive))
        return true;
    for (const Json& m : dueno.at("mascotas"))
        if (textoDeClave(m, "nombre").contains(busqueda, Qt::CaseInsensitive)) return true;
    return false;
}

}  // namespace

// The handlers capture `this`, so this object must live as long as requests can reach these
// routes.
BackendDuenos::BackendDuenos(BackendDePrueba& backend) : ParteDelBackend(backend) {
    on("GET", QStringLiteral("/veterinaria/duenos"), [this](const FakeRequest& p) { return listar(p); });
    on("POST", QStringLiteral("/veterinaria/duenos"), [this](const FakeRequest& p) { return crear(p); });
    // Every owner's routes exist before the owner does (a route cannot be added while one is answered).
    for (int n = 1; n <= kDuenosPosibles; ++n) {
        const QString id = QStringLiteral("d-%1").arg(n);
        on("GET", QStringLiteral("/veterinaria/duenos/") + id, [this, id](const FakeRequest&) {
            const Json* d = buscar(id);
            return d ? FakeResponse::json(200, *d) : duenoNoEncontrado();
        });
        on("PUT", QStringLiteral("/veterinaria/duenos/") + id, [this, id](const FakeRequest& p) {
            Json* d = buscar(id);
            if (!d) return duenoNoEncontrado();
            const Json cambios = p.json();
            // Each key sent replaces the stored value whole, lists included, and keys not sent
            // keep theirs; a null is stored as null and does not remove the key.
            for (auto it = cambios.begin(); it != cambios.end(); ++it) (*d)[it.key()] = it.value();
            return FakeResponse::json(200, *d);
        });
        // The owner as a customer.
        const QString cliente = QStringLiteral("/clientes/") + id;
        // Built from the owner's record on each request, so an edit made through the PUT above is
        // seen here at once.
        on("GET", cliente, [this, id](const FakeRequest&) {
            const Json* d = buscar(id);
            if (!d) return duenoNoEncontrado();
            return FakeResponse::json(200, Json{{"id", d->at("id")},
                                                {"nombre", d->at("nombre")},
                                                {"condicion_iva", "consumidor_final"},
                                                {"dni_cuit", d->value("dni_cuit", Json(nullptr))},
                                                {"telefono", d->value("telefono", Json(nullptr))}});
        });
        on("GET", cliente + QStringLiteral("/cuenta-corriente"), [](const FakeRequest&) {
            return FakeResponse::json(
                200, Json{{"saldo", 0}, {"limite", nullptr}, {"movimientos", paginaDeDuenos(Json::array())}});
        });
        on("GET", cliente + QStringLiteral("/estadisticas"), [](const FakeRequest&) {
            const Json periodo{{"total", 0}, {"cantidad", 0}};
            return FakeResponse::json(200, Json{{"hoy", periodo}, {"mes", periodo}, {"anio", periodo}});
        });
        on("GET", cliente + QStringLiteral("/ventas"),
           [](const FakeRequest&) { return FakeResponse::json(200, paginaDeDuenos(Json::array())); });
    }
}

FakeResponse BackendDuenos::listar(const FakeRequest& pedido) const {
    // An absent or blank "search" lists every owner.
    const QString busqueda = pedido.queryValue(QStringLiteral("search")).value_or(QString()).trimmed();
    Json lista = Json::array();
    for (const Json& d : m_duenos)
        if (busqueda.isEmpty() || coincide(d, busqueda)) lista.push_back(d);
    return FakeResponse::json(200, paginaDeDuenos(std::move(lista)));
}

FakeResponse BackendDuenos::crear(const FakeRequest& pedido) {
    // Only ids up to "d-6" have routes, so a seventh owner could never be read back. This refusal
    // comes before the body is noted, so it leaves no trace in `m_altas`.
    if (m_duenos.size() >= size_t(kDuenosPosibles)) return FakeResponse::json(500, Json{{"message", "Sin lugar."}});
    Json cuerpo = pedido.json();
    // Noted before the name is checked: a registration refused with 422 appears in `m_altas` but
    // not in `m_duenos`.
    m_altas.push_back(cuerpo);
    if (textoDeClave(cuerpo, "nombre").trimmed().isEmpty())
        return FakeResponse::json(422, Json{{"message", "El nombre es obligatorio."}});
    Json dueno = Json::object();
    // Owners are never removed, so the size gives the next id: with two stored, the new one is
    // "d-3".
    dueno["id"] = QStringLiteral("d-%1").arg(m_duenos.size() + 1).toStdString();
    // Fields not sent are stored as null, so the answer carries all five keys.
    for (const char* clave : {"nombre", "telefono", "direccion", "email", "dni_cuit"})
        dueno[clave] = cuerpo.value(clave, Json(nullptr));
    Json mascotas = Json::array();
    // The pet is optional, and its number counts over all owners: if "d-1" came without a pet, the
    // pet of "d-2" is "m-1".
    if (const auto m = cuerpo.find("mascota"); m != cuerpo.end() && m->is_object())
        mascotas.push_back(Json{{"id", QStringLiteral("m-%1").arg(++m_mascotas).toStdString()},
                                {"nombre", m->value("nombre", Json(""))},
                                {"especie", m->value("especie", Json("perro"))},
                                {"raza", m->value("raza", Json(nullptr))},
                                {"fallecida_at", nullptr}});
    dueno["mascotas"] = std::move(mascotas);
    m_duenos.push_back(dueno);
    return FakeResponse::json(201, dueno);
}

// The pointer refers into `m_duenos` and a later push_back may invalidate it, so use it within the
// same request and do not keep it.
Json* BackendDuenos::buscar(const QString& id) {
    for (Json& d : m_duenos)
        if (textoDeClave(d, "id") == id) return &d;
    return nullptr;
}

}  // namespace testing_support
