#pragma once
// The phone-pairing sessions: a new session, and the id of the session a token pairs with. Neither operation has
// a fallback: every failure (an expired or unknown token included) reaches the caller. Both calls are
// SesionesPosApiService's (the shape of repositories/repositorio.h).
#include "repositories/repositorio.h"
#include "services/sesiones_pos_api_service.h"

class SesionesPosRepository : public Repositorio<SesionesPosApiService> {
public:
    using Repositorio::Repositorio;
};
