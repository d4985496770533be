/*
 * Sorts the recorded doses into late and coming up on every request, against the backend's current
 * day, so moving that clock changes the answer without recording the doses again.
 */
#include "support/backend_vacunas.h"

namespace testing_support {

BackendDeVacunas::BackendDeVacunas(BackendDePrueba& backend) : ParteDelBackend(backend) {
    on("GET", QStringLiteral("/veterinaria/vacunas"), [this](const FakeRequest& p) { return responder(p); });
}

void BackendDeVacunas::agregar(const Json& dosis) { m_dosis.push_back(dosis); }

// The day is the local one: with a UTC-3 zone, 01:00 UTC still counts as the day before.
QDate BackendDeVacunas::hoy() const { return servidor().ahora().toLocalTime().date(); }

QString BackendDeVacunas::dia(int dias) const { return hoy().addDays(dias).toString(Qt::ISODate); }

FakeResponse BackendDeVacunas::responder(const FakeRequest& pedido) const {
    const QString estado = pedido.queryValue(QStringLiteral("estado")).value_or(QString());
    if (estado != QStringLiteral("por_vencer") && estado != QStringLiteral("vencidas"))
        return FakeResponse::json(422, Json{{"message", "El estado no es válido."}});
    const QDate hoy = this->hoy();
    Json porVencer = Json::array();
    Json vencidas = Json::array();
    for (const Json& d : m_dosis) {
        const QDate fecha =
            QDate::fromString(QString::fromStdString(d.at("proxima_dosis").get<std::string>()), Qt::ISODate);
        // Both ends count as coming up: if today is 2025-03-12, a dose of 03-11 is late, 03-12 to
        // 03-27 are coming up, and 03-28 is in neither list nor count.
        if (fecha < hoy)
            vencidas.push_back(d);
        else if (fecha <= hoy.addDays(kDiasPorVencer))
            porVencer.push_back(d);
    }
    const Json resumen{{"por_vencer", porVencer.size()}, {"vencidas", vencidas.size()}};
    return FakeResponse::json(
        200, Json{{"resumen", resumen}, {"data", estado == QStringLiteral("vencidas") ? vencidas : porVencer}});
}

}  // namespace testing_support
