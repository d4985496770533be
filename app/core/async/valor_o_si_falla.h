#pragma once
// For what must never fail: the value of the task that `hacer` starts, or `siFalla` when starting it or
// awaiting it throws anything (no answer, an error answer, a malformed one). QCoro tasks start at once, so
// `hacer` runs before this returns and may capture by reference.
#include <QCoro/QCoroTask>

#include <type_traits>
#include <utility>

template <typename F, typename T = typename std::invoke_result_t<F&>::value_type>
QCoro::Task<T> valorOSiFalla(F hacer, std::type_identity_t<T> siFalla) {
    try {
        co_return co_await hacer();
    } catch (...) {
    }
    co_return siFalla;
}
