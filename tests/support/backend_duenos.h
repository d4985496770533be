#pragma once
// The clinic's owners in the test backend, as routes added to BackendDePrueba: the owners list (searched over the
// owner's name, phone and pets' names), an owner registered with a first pet, read and edited; and each owner as
// the customer it also is (the same id): its data, an empty current account, no purchases.
//
//   BackendDuenos duenos(app.backend());
//   ... the person registers "Laura Méndez" with "Luna" ...
//   duenos.duenos()[0]["mascotas"][0]["nombre"] == "Luna"
#include "core/json/json.h"
#include "support/backend_de_prueba.h"
#include "support/parte_del_backend.h"

#include <QString>

namespace testing_support {

class BackendDuenos : ParteDelBackend<BackendDePrueba> {
public:
    // Owners get the ids "d-1" up to this many, their pets "m-1" and on.
    static constexpr int kDuenosPosibles = 6;

    explicit BackendDuenos(BackendDePrueba& backend);

    // Every owner registered (the answer form, with its pets' summaries), oldest first.
    const Json& duenos() const { return m_duenos; }
    // The bodies of the registrations, as they came.
    const Json& altas() const { return m_altas; }

private:
    FakeResponse listar(const FakeRequest& pedido) const;
    FakeResponse crear(const FakeRequest& pedido);
    Json* buscar(const QString& id);

    Json m_duenos = Json::array();
    Json m_altas = Json::array();
    int m_mascotas = 0;
};

}  // namespace testing_support
