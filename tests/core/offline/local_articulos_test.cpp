// The catalogue's search as ids: the same rows as the search, in its order; the rows asked for read by id, an id gone
// since read as none; and a search stopped by its caller, which maps no row and stops nothing else on the worker.
#include "database_fixture.h"

#include "core/offline/sql_batch.h"

#include <atomic>
#include <future>

using testing_support::esperar;

namespace offline_test {
namespace {

class BusquedaPorIds : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        db = open();
        esperar(db->batch([&](SqlBatch& b) {
            for (int i = 0; i < 150; ++i)
                b.insert(db->localArticulos(),
                         LocalArticulosCompanion::insert(QStringLiteral("p-%1").arg(i),
                                                         QStringLiteral("Perro %1").arg(i), 1, 2));
            for (int i = 0; i < 30; ++i)
                b.insert(db->localArticulos(), LocalArticulosCompanion::insert(QStringLiteral("g-%1").arg(i),
                                                                               QStringLiteral("Gato %1").arg(i), 1, 2));
        }));
    }

    // What the plain search gives, ids only.
    QStringList buscar(const std::optional<QString>& patron) {
        return esperar(db->localArticulos().buscar(patron, std::nullopt, [](const LocalArticulo& a) { return a.id; }));
    }
    static QStringList todos(const IdsDeFilas& ids) {
        QStringList r;
        for (qsizetype i = 0; i < ids.size(); ++i) r << ids.at(i);
        return r;
    }

    // Holds the worker until it is let go (also when the test fails first): what is queued meanwhile waits.
    class Retencion {
    public:
        explicit Retencion(AppDatabase& db) {
            esperar(db.customSelect(QStringLiteral("SELECT 1")));  // open, so the hold is the next job
            auto suelta = m_soltar.get_future().share();
            m_tarea.emplace(db.run<void>([suelta](SqliteConnection&) { suelta.wait(); }));
        }
        ~Retencion() { soltar(); }
        void soltar() {
            if (m_suelta) return;
            m_suelta = true;
            m_soltar.set_value();
            esperar(std::move(*m_tarea));
        }

    private:
        std::promise<void> m_soltar;
        std::optional<QCoro::Task<void>> m_tarea;
        bool m_suelta = false;
    };

    std::unique_ptr<AppDatabase> db;
};

TEST_F(BusquedaPorIds, GivesTheSearchsRowsInItsOrderAndTheAskedOnesById) {
    struct Caso {
        std::optional<QString> patron;
        qsizetype desde, cuantas;
    };
    const Caso casos[] = {
        {std::nullopt, 0, 64},
        {QStringLiteral("%perro%"), 100, 64},  // past the end: only the rows there are
        {QStringLiteral("%o 1%"), 3, 200},     // more than one statement's run of ids
        {QStringLiteral("%zz%"), 0, 64},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.patron.value_or(QStringLiteral("(todos)")).toStdString());
        const auto r = esperar(db->localArticulos().buscarIds(
            c.patron, c.desde, c.cuantas,
            [](const LocalArticulo& a) { return a.id + QLatin1Char('|') + a.descripcion; }, {}));
        const QStringList esperados = buscar(c.patron);
        EXPECT_EQ(todos(r.ids), esperados);
        QStringList leidos;
        for (const auto& fila : r.primeras)
            leidos << fila.value_or(QStringLiteral("ninguna")).section(QLatin1Char('|'), 0, 0);
        EXPECT_EQ(leidos, esperados.mid(c.desde, c.cuantas));
    }
}

TEST_F(BusquedaPorIds, AnIdGoneSinceIsReadAsNone) {
    const QStringList ids = buscar(std::nullopt);
    ASSERT_EQ(ids.size(), 180);
    esperar(db->localArticulos().deleteWhere(LocalArticulos::id.equals(QStringLiteral("p-7"))));
    QList<QString> pedidos = ids;
    pedidos.append(QStringLiteral("p-3"));  // asked twice: given twice
    const auto leidas = esperar(db->localArticulos().leerPorIds(pedidos, [](const LocalArticulo& a) { return a.id; }));
    ASSERT_EQ(leidas.size(), pedidos.size());
    for (qsizetype i = 0; i < pedidos.size(); ++i) {
        SCOPED_TRACE(pedidos[i].toStdString());
        EXPECT_EQ(leidas[i], pedidos[i] == QStringLiteral("p-7") ? std::nullopt : std::optional<QString>(pedidos[i]));
    }
}

// A search stopped while it waits in the queue gives nothing and maps no row; the write queued after it (a sale) and
// another search with a token of its own run as usual.
TEST_F(BusquedaPorIds, AStoppedSearchMapsNoRowAndStopsNothingElse) {
    auto mapeadas = std::make_shared<std::atomic<int>>(0);
    const auto contar = [mapeadas](const LocalArticulo& a) {
        ++*mapeadas;
        return a.id;
    };
    Retencion retencion(*db);
    std::stop_source parar;
    auto detenida = db->localArticulos().buscarIds(std::nullopt, 0, 64, contar, parar.get_token());
    auto venta = db->localVentas().insert(
        LocalVentasCompanion::insert("v-1", "efectivo", "X", 100, 0, 100, QDateTime::fromSecsSinceEpoch(1700000000)));
    std::stop_source otra;
    auto siguiente = db->localArticulos().buscarIds(
        QStringLiteral("%gato%"), 0, 64, [](const LocalArticulo& a) { return a.id; }, otra.get_token());
    parar.request_stop();
    retencion.soltar();

    EXPECT_THROW(esperar(std::move(detenida)), StoppedException);
    EXPECT_EQ(mapeadas->load(), 0);
    esperar(std::move(venta));
    EXPECT_EQ(esperar(db->localVentas().count()), 1);
    EXPECT_EQ(esperar(std::move(siguiente)).ids.size(), 30);
}

// The connection's side: a read whose stop is asked for between two rows reads no row more, and the statement is
// ready for its next run.
TEST_F(BusquedaPorIds, AReadStopsBetweenTwoRows) {
    db.reset();
    SqliteConnection c(SqliteApi::load());
    c.open(path());
    const SqlText sql(QStringLiteral("SELECT id FROM local_articulos"));
    std::stop_source parar;
    int leidas = 0;
    EXPECT_EQ(c.readRows(
                  sql, {},
                  [&](const SqliteRow&) {
                      if (++leidas == 3) parar.request_stop();
                  },
                  parar.get_token()),
              3);
    EXPECT_EQ(leidas, 3);
    EXPECT_EQ(c.readRows(sql, {}, [](const SqliteRow&) {}), 180);
}

}  // namespace
}  // namespace offline_test
