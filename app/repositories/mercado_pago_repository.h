#pragma once
// The business's Mercado Pago link and card charges on its Point terminals, through the backend. Online only:
// no local copy, no queue, no retry; every failure reaches the caller, which decides what it means (the
// profile and the point of sale take a failed `estaConectado` as not connected). Every call is
// MercadoPagoApiService's (the shape of repositories/repositorio.h): the authorisation page for the system
// browser, the terminals in integrated mode (which can take a charge) and the others, a charge whose payment
// intent id is the Point order id the sale later carries as "mp_order_id", its state, its cancelling, and the
// pages of charges (`page` from 1, `estado` one of the backend's words or none for all). The card-charge dialog
// reaches the service through `api()` to switch terminals to integrated mode.
#include "repositories/repositorio.h"
#include "services/mercado_pago_api_service.h"

class MercadoPagoRepository : public Repositorio<MercadoPagoApiService> {
public:
    using Repositorio::Repositorio;
};
