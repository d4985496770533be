#pragma once
// The clinic records of the test backend, as routes added to BackendDePrueba (quiet while it is unreachable):
// pets seeded by the test, the consultations recorded for them (kept, answered again, edited), their attachments
// (none) and the prescription's public link.
//
//   BackendVeterinaria clinica(app.backend());
//   clinica.agregarMascota(Json{{"id", "m-1"}, {"cliente_id", "d-1"}, {"nombre", "Luna"}, {"especie", "perro"}});
#include "core/json/json.h"
#include "support/backend_de_prueba.h"
#include "support/parte_del_backend.h"

#include <QString>

namespace testing_support {

class BackendVeterinaria : ParteDelBackend<BackendDePrueba> {
public:
    // Consultations get the ids "c-1" up to this many.
    static constexpr int kConsultasPosibles = 8;

    explicit BackendVeterinaria(BackendDePrueba& backend);

    // The pet's file, its consultations list and creation, and its (empty) attachments.
    void agregarMascota(const Json& mascota);

    // Every consultation recorded (the answer form), oldest first.
    const Json& consultas() const { return m_consultas; }
    // The public link handed out for each consultation.
    QString enlaceDe(const QString& consultaId) const;

private:
    FakeResponse crearConsulta(const QString& mascotaId, const FakeRequest& pedido);
    Json* buscar(const QString& consultaId);

    Json m_consultas = Json::array();
};

}  // namespace testing_support
