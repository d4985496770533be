// The lists of a repeated select kept between its runs: a list the caller still holds is never touched, one it let go
// is emptied by the pool's owner (the worker, in use) and filled again in the same memory.
#include "core/offline/sql_result_pool.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Counts the destructions of the elements that share its counter.
struct Contado {
    std::shared_ptr<int> muertos;
    explicit Contado(std::shared_ptr<int> m) : muertos(std::move(m)) {}
    Contado(const Contado&) = default;
    Contado& operator=(const Contado&) = default;
    ~Contado() {
        if (muertos) ++*muertos;
    }
};

TEST(SqlResultPool, AListTheCallerLetGoIsEmptiedByTheNextRunsAndItsRoomReused) {
    SqlResultPool<Contado> pool;
    auto muertos = std::make_shared<int>(0);
    const auto llenar = [&](QList<Contado> lista) {
        for (int i = 0; i < 1000; ++i) lista.append(Contado(muertos));
        pool.keep(lista);
        return lista;
    };

    QList<Contado> primera = llenar(pool.take(1000));
    const Contado* memoriaPrimera = primera.constData();
    QList<Contado> segunda = llenar(pool.take(1000));
    EXPECT_NE(segunda.constData(), memoriaPrimera);  // the first is still held: not reused
    *muertos = 0;

    // The caller lets the first go: only a count changes on its thread.
    primera = {};
    EXPECT_EQ(*muertos, 0);

    // The next run empties it and fills the same memory; the second, still held, stays whole.
    QList<Contado> tercera = pool.take(1000);
    EXPECT_EQ(*muertos, 1000);
    EXPECT_TRUE(tercera.isEmpty());
    EXPECT_EQ(tercera.constData(), memoriaPrimera);
    EXPECT_EQ(segunda.size(), 1000);
}

}  // namespace
