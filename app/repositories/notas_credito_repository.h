#pragma once
// Credit notes: making one for a sale (`motivo` already trimmed and not empty, at least one line: the form checks
// both), the credit notes of a sale and the first page of all of them. Online only: no local copy, no queue, no
// retry, no device id; every failure reaches the caller. Making one carries the "id" of the person's action
// (core/network/id_de_accion.h), which the same form's retry of the same note keeps, so a backend that took the
// first send does not make a second note. The other calls are NotasCreditoApiService's (the shape of
// repositories/repositorio.h).
#include "core/network/id_de_accion.h"
#include "repositories/repositorio.h"
#include "services/notas_credito_api_service.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <tuple>
#include <utility>

class NotasCreditoRepository : public Repositorio<NotasCreditoApiService> {
public:
    using Repositorio::Repositorio;

    QCoro::Task<NotaCreditoModel> crear(IdDeAccion accion, QString ventaId, QList<NotaCreditoItemDraft> items,
                                        QString motivo) {
        return conIdDeAccion(std::move(accion), std::tuple(ventaId, items, motivo),
                             [servicio = api(), ventaId, items, motivo](QString id) {
                                 return servicio.crear(ventaId, id, items, motivo);
                             });
    }
};
