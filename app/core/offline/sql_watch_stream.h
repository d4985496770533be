#pragma once
// A watched query as the source of a stream provider: every result goes to the sink, every failure to its error,
// until the provider's evaluation ends.
//     inline const auto pendientesProvider = StreamProvider<qint64>([](Ref& ref, StreamSink<qint64> sink) {
//         auto& db = ref.watch(appDatabaseProvider);
//         const SqlFilter pendientes = OperacionesPendientes::estado.equals("pendiente");
//         streamWatch(ref, db.operacionesPendientes().watchCount(pendientes), std::move(sink));
//     });
#include "core/offline/sql_watch.h"
#include "core/state/state.h"

#include <memory>

template <typename T>
void streamWatch(Ref& ref, const SqlWatch<T>& watch, StreamSink<T> sink) {
    auto subscription = std::make_shared<SqlSubscription>(watch.listen(
        [sink](const T& value) { sink.add(value); }, [sink](std::exception_ptr error) { sink.addError(error); }));
    ref.onDispose([subscription] { subscription->cancel(); });
}
