#pragma once
// The body of a list or detail provider: reads the repository once per evaluation (it does not watch it), holds
// it until the answer lands, and awaits one of its calls with the given arguments (the family's key, a filter):
//   [](Ref& ref, const QString& id) { return delRepositorio(ref, comprasRepositoryProvider, &ComprasRepository::ver, id); }
#include "core/state/state.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <type_traits>
#include <utility>

template <typename P, typename M, typename... Args>
auto delRepositorio(Ref& ref, const P& repositorio, M llamada, Args... args)
    -> std::invoke_result_t<M, decltype(*ref.readShared(repositorio)), Args...> {
    auto repo = ref.readShared(repositorio);
    auto tarea = std::invoke(llamada, *repo, std::move(args)...);
    co_return co_await std::move(tarea);
}
