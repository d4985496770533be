#pragma once
// The body of every list and detail provider: watches the repository, holds it until the answer lands, and awaits
// one of its calls with the given arguments (the family's key, what the provider watched: a filter, a period):
//   [](Ref& ref, const QString& id) { return delRepositorio(ref, comprasRepositoryProvider, &ComprasRepository::ver,
//   id); }
//   [](Ref& ref) {
//       return delRepositorio(ref, ventasRepositoryProvider, &VentasRepository::listar,
//       ref.watch(ventaFiltroEstadoProvider));
//   }
// The rule: the repository is watched, never only read, so a list or detail loads again whenever its repository is
// built again (another REST client or local database, an override). The session's business is not part of it:
// the repositories read it at each call. Anything more (a value when the load fails, a retry policy, auto-dispose)
// wraps this body or is set on the provider, so there is one shape: valorOSiFalla([&] { return delRepositorio(...); },
// ArcaEstado{}).
#include "core/state/state.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <stop_token>
#include <type_traits>
#include <utility>

template <typename P, typename M, typename... Args>
auto delRepositorio(Ref& ref, const P& repositorio, M llamada, Args... args)
    -> std::invoke_result_t<M, decltype(*ref.watchShared(repositorio)), Args...> {
    auto repo = ref.watchShared(repositorio);
    co_return co_await std::invoke(llamada, *repo, std::move(args)...);
}

// A stop token of this evaluation, for a long read it starts: requested when the evaluation ends (a newer one replaces
// it, or the provider is disposed), so that a search nobody waits for any more stops where it is.
inline std::stop_token detenidaAlReemplazarse(Ref& ref) {
    std::stop_source fuente;
    ref.onDispose([fuente]() mutable { fuente.request_stop(); });
    return fuente.get_token();
}
