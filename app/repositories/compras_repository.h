#pragma once
// Purchases from suppliers: the list, one purchase, registering one and voiding it. Online only: no local copy,
// no queue, no retry; every failure reaches the caller. Registering sends this device's id, read first: a
// failure to read it fails the registration before any request; and the "id" of the person's action
// (core/network/id_de_accion.h), which the same form's retry of the same purchase keeps, so that a backend that
// took the first send does not take it twice. `listar` (the first page), `ver` and `anular` are
// ComprasApiService's (the shape of repositories/repositorio.h).
//
// The repository must outlive the calls made through it (its provider does; callers hold it while awaiting).
#include "core/formato/paginated_response.h"
#include "core/network/id_de_accion.h"
#include "models/compra_item_draft.h"
#include "models/compra_model.h"
#include "repositories/repositorio.h"
#include "services/compras_api_service.h"
#include "services/secure_storage_service.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

class ComprasRepository : public Repositorio<ComprasApiService> {
public:
    ComprasRepository(ComprasApiService api, SecureStorageService storage);

    // `numeroFactura` already trimmed; an empty one is not sent. `actualizaCosto`: the backend updates the
    // articles' cost prices from the lines.
    QCoro::Task<CompraModel> crear(IdDeAccion accion, bool actualizaCosto, QString formaPago,
                                   QList<CompraItemDraft> items, QString numeroFactura, QString proveedorId);

private:
    SecureStorageService m_storage;
};
