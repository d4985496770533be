// appDatabaseProvider and watched queries as stream providers.
#include "core/offline/app_database_provider.h"
#include "core/offline/sql_watch_stream.h"
#include "database_fixture.h"

using testing_support::esperar;
using testing_support::esperarHasta;

namespace offline_test {
namespace {

const auto pendientesProvider = StreamProvider<qint64>([](Ref& ref, StreamSink<qint64> sink) {
    auto& db = ref.watch(appDatabaseProvider);
    const SqlFilter pendientes = OperacionesPendientes::estado.equals("pendiente");
    streamWatch(ref, db.operacionesPendientes().watchCount(pendientes), std::move(sink));
});

// Keeps the database past the container, to see what the container did to it.
std::shared_ptr<AppDatabase> guardada;
const auto guardaProvider = Provider<int>([](Ref& ref) {
    guardada = ref.readShared(appDatabaseProvider);
    return 0;
});

TEST(AppDatabaseProvider, OneDatabaseForTheContainerClosedWhenItIsDisposed) {
    {
        ProviderContainer container(ProviderContainerOptions{.retries = false});
        container.read(guardaProvider);
        ASSERT_NE(guardada, nullptr);
        EXPECT_EQ(&container.read(appDatabaseProvider), guardada.get());
        EXPECT_FALSE(guardada->isClosed());
        // No statement runs here: the user's Documents folder is not touched.
    }
    ASSERT_NE(guardada, nullptr);
    EXPECT_TRUE(guardada->isClosed());
    guardada.reset();
}

using StreamOfAWatch = DatabaseTest;

TEST_F(StreamOfAWatch, FollowsTheWatchedTableUntilDisposed) {
    auto db = std::make_shared<AppDatabase>(DatabaseConnection::inFolder(folder()));
    QList<qint64> vistos;
    {
        ProviderContainer container(ProviderContainerOptions{.retries = false},
                                    {appDatabaseProvider.overrideWithValue(db)});
        auto sub = container.listen(pendientesProvider, [&](const AsyncValue<qint64>& v) {
            if (v.hasValue() && !v.isLoading()) vistos << v.value();
        });
        ASSERT_TRUE(esperarHasta([&] { return vistos == QList<qint64>{0}; }));

        const auto op = OperacionesPendientesCompanion::insert("crear_venta", "v1", "{}", QDateTime::currentDateTime());
        esperar(db->operacionesPendientes().insert(op));
        ASSERT_TRUE(esperarHasta([&] { return vistos == (QList<qint64>{0, 1}); }));
    }
    // The container is gone and the subscription with it: later writes reach nobody.
    esperar(db->operacionesPendientes().deleteWhere(SqlFilter::all()));
    testing_support::procesarEventos(30);
    EXPECT_EQ(vistos, (QList<qint64>{0, 1}));
}

}  // namespace
}  // namespace offline_test
