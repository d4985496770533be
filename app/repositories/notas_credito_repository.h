#pragma once
// Credit notes: making one for a sale (`motivo` already trimmed and not empty, at least one line: the form checks
// both), the credit notes of a sale and the first page of all of them. Online only: no local copy, no queue, no
// retry, no device id; every failure reaches the caller. Every call is NotasCreditoApiService's (the shape of
// repositories/repositorio.h).
#include "repositories/repositorio.h"
#include "services/notas_credito_api_service.h"

class NotasCreditoRepository : public Repositorio<NotasCreditoApiService> {
public:
    using Repositorio::Repositorio;
};
