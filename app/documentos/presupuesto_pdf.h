#pragma once
// The quote document: A4 pages with the business's header and logo, the lines and the totals.
#include "models/presupuesto_model.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

// The bytes of the business logo at `url`; none for an absent or empty address or a failed fetch.
QCoro::Task<std::optional<QByteArray>> logoDelComercio(std::optional<QString> url);

// One PDF document of `presupuesto`, with the logo when given.
QCoro::Task<QByteArray> presupuestoPdf(PresupuestoModel presupuesto, std::optional<QByteArray> logo);
