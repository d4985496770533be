#pragma once
// The prescription of a consultation: A4 pages with the business's header, the pet, and the medicines.
#include "models/consulta_model.h"
#include "models/mascota_model.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

QCoro::Task<QByteArray> recetaPdf(ConsultaModel consulta, MascotaModel mascota, QString nombreNegocio);
