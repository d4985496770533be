#pragma once
// The doses due of the test backend's clinic ("/veterinaria/vacunas?estado=..."), as a route added to
// BackendDePrueba: the doses the test records, split by the backend's day into those coming up in the next 15
// days ("por_vencer") and those already late ("vencidas"), each list with the counts of both.
//
//   BackendDeVacunas vacunas(app.backend());
//   vacunas.agregar(Json{{"mascota_id", "m-1"}, {"mascota", "Luna"}, {"tipo", "vacuna"}, {"producto", "Séxtuple"},
//                        {"proxima_dosis", "2025-03-12"}, {"dueno", "Marta Gómez"}, {"whatsapp_url",
//                        "https://wa.me/549..."}});
#include "core/json/json.h"
#include "support/backend_de_prueba.h"
#include "support/parte_del_backend.h"

#include <QDate>

namespace testing_support {

class BackendDeVacunas : ParteDelBackend<BackendDePrueba> {
public:
    static constexpr int kDiasPorVencer = 15;

    explicit BackendDeVacunas(BackendDePrueba& backend);

    // A dose in the answer form; its "proxima_dosis" is a day ("2025-03-12").
    void agregar(const Json& dosis);
    // `dias` after the backend's day, as "proxima_dosis" takes it (negative: before).
    QString dia(int dias) const;

private:
    FakeResponse responder(const FakeRequest& pedido) const;
    QDate hoy() const;

    Json m_dosis = Json::array();
};

}  // namespace testing_support
