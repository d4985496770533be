// What the connection and the query layer do to stay near SQLite's own speed, shown by what they must keep right:
// the connection's settings leave the file's durability alone, texts bound without a copy arrive whole, date-times
// are read in the machine's zone (daylight saving included), rows become records on the worker, batches share and
// hand on their values safely, and the statement cache survives a batch with more statements than it holds and a
// reopening.
#include "database_fixture.h"
#include "support/zona_del_proceso.h"

#include <QThread>

#include <cstdlib>
#include <ctime>

using testing_support::esperar;

namespace offline_test {
namespace {

class ReadsWrites : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        db = open();
    }
    static LocalArticulosCompanion articulo(int i) {
        auto a = LocalArticulosCompanion::insert(QStringLiteral("a%1").arg(i, 5, 10, QLatin1Char('0')),
                                                 QStringLiteral("Artículo %1").arg(i), 100 + i, 200 + i);
        a.marca = QStringLiteral("Marca %1").arg(i % 7);
        return a;
    }
    QStringList ids() {
        QStringList out;
        for (const auto& a : esperar(db->localArticulos().select({.orderBy = {LocalArticulos::id.asc()}}))) out << a.id;
        return out;
    }

    std::unique_ptr<AppDatabase> db;
};

TEST_F(ReadsWrites, ConnectionSettingsLeaveTheJournalAndDurabilityAsTheyWere) {
    const auto pragma = [&](const char* nombre) {
        return esperar(db->customSelect(QStringLiteral("PRAGMA %1").arg(QLatin1String(nombre)))).value(0).value(0);
    };
    EXPECT_EQ(fromSqlValue<qint64>(pragma("cache_size")), -SqliteConnection::kCacheSizeKib);
    EXPECT_EQ(fromSqlValue<qint64>(pragma("mmap_size")), SqliteConnection::kMmapSizeBytes);
    EXPECT_EQ(fromSqlValue<QString>(pragma("journal_mode")), "delete");
    EXPECT_EQ(fromSqlValue<qint64>(pragma("synchronous")), 2);  // FULL, SQLite's default
}

TEST_F(ReadsWrites, TextsArriveWholeWhateverTheirLengthAndCharacters) {
    QString suelto = QStringLiteral("a");
    suelto.append(QChar(0xD800));  // a lone surrogate: stored as QString::toUtf8 writes it
    struct Case {
        const char* name;
        QString texto;
    };
    const std::vector<Case> cases = {
        {"empty", QStringLiteral("")},
        {"null QString", QString()},
        {"accents", QStringLiteral("Ñandú ÁÉÍÓÚ güemes")},
        {"outside the BMP", QStringLiteral("Perro 🐶 y gato 🐱")},
        {"long", QString(5000, QLatin1Char('x')) + QStringLiteral("ñ")},
        {"lone surrogate", suelto},
    };
    for (int i = 0; i < int(cases.size()); ++i) {
        // Several texts of different lengths in one statement share the connection's buffer.
        auto c = LocalClientesCompanion::insert(QString::number(i), cases[i].texto);
        c.email = cases[i].texto + QStringLiteral("@x");
        c.direccion = QStringLiteral("ñ") + cases[i].texto;
        c.zona = std::nullopt;
        esperar(db->localClientes().insert(c));
    }
    const auto filas = esperar(db->localClientes().select({.orderBy = {LocalClientes::id.asc()}}));
    ASSERT_EQ(filas.size(), qsizetype(cases.size()));
    for (int i = 0; i < int(cases.size()); ++i) {
        SCOPED_TRACE(cases[i].name);
        const QString esperado = QString::fromUtf8(cases[i].texto.toUtf8());
        EXPECT_EQ(filas[i].nombre, esperado);
        EXPECT_EQ(filas[i].email, esperado + QStringLiteral("@x"));
        EXPECT_EQ(filas[i].direccion, QStringLiteral("ñ") + esperado);
        EXPECT_EQ(filas[i].zona, std::nullopt);
    }
    // An empty text is a text, never NULL.
    const auto tipos = esperar(db->customSelect("SELECT typeof(nombre) FROM local_clientes WHERE id = '1'"));
    EXPECT_EQ(fromSqlValue<QString>(tipos.value(0).value(0)), "text");
}

TEST_F(ReadsWrites, DateTimesReadBackAreTheStoredInstantInTheMachinesZoneAcrossDaylightSaving) {
    db.reset();
    struct Case {
        const char* name;
        QDateTime utc;
        QTime local;
        int offset;
    };
    const auto utc = [](int mes, int dia, int h, int m, int s = 0) {
        return QDateTime(QDate(2024, mes, dia), QTime(h, m, s), Qt::UTC);
    };
    // The zone is read when the file is opened.
#ifdef _WIN32
    // Windows' C library knows only the US rules: forward at 02:00 local on the second Sunday of March, back at 02:00
    // of summer time on the first Sunday of November.
    testing_support::ZonaDelProceso zona("CET-1CEST");
    const std::vector<Case> cases = {
        {"winter", utc(1, 15, 12, 0), QTime(13, 0), 3600},
        {"last second before the change forward", utc(3, 10, 0, 59, 59), QTime(1, 59, 59), 3600},
        {"first second after it", utc(3, 10, 1, 0), QTime(3, 0), 7200},
        {"summer", utc(7, 1, 12, 0), QTime(14, 0), 7200},
        {"first 01:30 of the repeated hour", utc(11, 2, 23, 30), QTime(1, 30), 7200},
        {"second 01:30 of the repeated hour", utc(11, 3, 0, 30), QTime(1, 30), 3600},
    };
#else
    // Central European rules: forward at 01:00 UTC on the last Sunday of March, back at 01:00 UTC on the last
    // Sunday of October.
    testing_support::ZonaDelProceso zona("CET-1CEST,M3.5.0,M10.5.0/3");
    const std::vector<Case> cases = {
        {"winter", utc(1, 15, 12, 0), QTime(13, 0), 3600},
        {"last second before the change forward", utc(3, 31, 0, 59, 59), QTime(1, 59, 59), 3600},
        {"first second after it", utc(3, 31, 1, 0), QTime(3, 0), 7200},
        {"summer", utc(7, 1, 12, 0), QTime(14, 0), 7200},
        {"first 02:30 of the repeated hour", utc(10, 27, 0, 30), QTime(2, 30), 7200},
        {"second 02:30 of the repeated hour", utc(10, 27, 1, 30), QTime(2, 30), 3600},
    };
#endif
    db = open();
    for (int i = 0; i < int(cases.size()); ++i)
        esperar(
            db->localCajas().insert(LocalCajasCompanion::insert(QString::number(i), 0, "cerrada", "d", cases[i].utc)));

    const auto cajas = esperar(db->localCajas().select({.orderBy = {LocalCajas::id.asc()}}));
    ASSERT_EQ(cajas.size(), qsizetype(cases.size()));
    for (int i = 0; i < int(cases.size()); ++i) {
        SCOPED_TRACE(cases[i].name);
        const QDateTime& leida = cajas[i].ocurridaEn;
        EXPECT_EQ(leida.toSecsSinceEpoch(), cases[i].utc.toSecsSinceEpoch());
        EXPECT_EQ(leida, cases[i].utc);
        EXPECT_EQ(leida.time(), cases[i].local);
        EXPECT_EQ(leida.offsetFromUtc(), cases[i].offset);
        // Arithmetic follows the zone's rules as local time does.
        EXPECT_EQ(leida.addDays(1).time(),
                  QDateTime::fromSecsSinceEpoch(leida.toSecsSinceEpoch(), Qt::LocalTime).addDays(1).time());
    }
}

TEST_F(ReadsWrites, MappedSelectBuildsOnTheWorkerInOrderAndItsFailureFailsTheTask) {
    esperar(db->batch([&](SqlBatch& b) {
        for (int i = 0; i < 5; ++i) b.insert(db->localArticulos(), articulo(i));
    }));
    auto hilos = std::make_shared<QList<QThread*>>();
    const auto precios = esperar(db->localArticulos().selectMapped({.orderBy = {LocalArticulos::precioVenta.desc()}},
                                                                   [hilos](LocalArticulo&& a) {
                                                                       hilos->append(QThread::currentThread());
                                                                       return std::make_pair(a.id, a.precioVenta);
                                                                   }));
    const QList<std::pair<QString, qint64>> esperados = {
        {"a00004", 204}, {"a00003", 203}, {"a00002", 202}, {"a00001", 201}, {"a00000", 200}};
    EXPECT_EQ(precios, esperados);
    ASSERT_EQ(hilos->size(), 5);
    for (QThread* h : *hilos) EXPECT_NE(h, QThread::currentThread());

    EXPECT_THROW(esperar(db->localArticulos().selectMapped({},
                                                           [](const LocalArticulo& a) -> int {
                                                               if (a.id == "a00002")
                                                                   throw DatabaseException("no se pudo");
                                                               return 0;
                                                           })),
                 DatabaseException);
    // The statement was put back: the same select runs again in full.
    EXPECT_EQ(ids(), (QStringList{"a00000", "a00001", "a00002", "a00003", "a00004"}));
}

TEST_F(ReadsWrites, ASmallerResultAfterALargerOneOfTheSameStatementIsExact) {
    esperar(db->batch([&](SqlBatch& b) {
        for (int i = 0; i < 300; ++i) b.insert(db->localArticulos(), articulo(i));
    }));
    const auto buscar = [&](const QString& texto) {
        return esperar(db->localArticulos().selectMapped({.where = LocalArticulos::descripcion.contains(texto)},
                                                         [](const LocalArticulo& a) { return a.id; }));
    };
    EXPECT_EQ(buscar(QStringLiteral("Artículo")).size(), 300);
    EXPECT_EQ(buscar(QStringLiteral("Artículo 29")),
              (QList<QString>{"a00029", "a00290", "a00291", "a00292", "a00293", "a00294", "a00295", "a00296", "a00297",
                              "a00298", "a00299"}));
    EXPECT_EQ(buscar(QStringLiteral("zz")), QList<QString>{});
    EXPECT_EQ(buscar(QStringLiteral("Artículo")).size(), 300);
}

TEST_F(ReadsWrites, BatchCopiesKeepTheirValuesWhenAnotherCopyGoesAndBlocksAreHandedOn) {
    // More values than one block holds, so that a batch spans several.
    constexpr int kFilas = 1500;
    SqlBatch original;
    for (int i = 0; i < kFilas; ++i) original.insert(db->localArticulos(), articulo(i));
    SqlBatch copia = original;
    original = SqlBatch();  // its blocks are still the copy's: nobody may take them

    // A batch filled now gets whatever blocks were handed on; it must not see the copy's values nor they its own.
    SqlBatch otro;
    for (int i = kFilas; i < 2 * kFilas; ++i) otro.insert(db->localArticulos(), articulo(i));
    EXPECT_EQ(copia.writes().size(), kFilas);
    esperar(db->batch(copia));
    esperar(db->batch(std::move(otro)));
    copia = SqlBatch();

    // Filled after both went: blocks handed on come back empty.
    SqlBatch despues;
    for (int i = 2 * kFilas; i < 2 * kFilas + 10; ++i) despues.insert(db->localArticulos(), articulo(i));
    ASSERT_EQ(despues.writes().size(), 10);
    EXPECT_EQ(despues.writes().first().args().value(0), SqlValue(QStringLiteral("a03000")));
    esperar(db->batch(std::move(despues)));

    const auto filas = esperar(db->localArticulos().select({.orderBy = {LocalArticulos::id.asc()}}));
    ASSERT_EQ(filas.size(), 2 * kFilas + 10);
    for (int i = 0; i < filas.size(); ++i) {
        const auto esperado = articulo(i);
        ASSERT_EQ(filas[i].id, esperado.id.value()) << i;
        ASSERT_EQ(filas[i].descripcion, esperado.descripcion.value()) << i;
        ASSERT_EQ(filas[i].precioVenta, esperado.precioVenta.value()) << i;
        ASSERT_EQ(filas[i].marca, esperado.marca.value()) << i;
    }
}

TEST_F(ReadsWrites, BatchWithMoreDistinctStatementsThanTheCacheHoldsRunsEveryOneRight) {
    // 80 sets of present slots are 80 insert statements, run twice in turn within one transaction.
    const auto conRanuras = [](int i, int mascara) {
        auto a = LocalArticulosCompanion::insert(QStringLiteral("r%1").arg(i, 4, 10, QLatin1Char('0')), "x", 1, 2);
        if (mascara & 1) a.codigoBarras = QStringLiteral("cb%1").arg(i);
        if (mascara & 2) a.codigoInterno = QStringLiteral("ci%1").arg(i);
        if (mascara & 4) a.marca = QStringLiteral("m%1").arg(i);
        if (mascara & 8) a.rubro = QStringLiteral("r%1").arg(i);
        if (mascara & 16) a.imagenUrl = QStringLiteral("u%1").arg(i);
        if (mascara & 32) a.stockActual = i;
        if (mascara & 64) a.version = 1000 + i;
        return a;
    };
    constexpr int kFormas = 80;
    esperar(db->batch([&](SqlBatch& b) {
        for (int i = 0; i < 2 * kFormas; ++i) b.insertOrReplace(db->localArticulos(), conRanuras(i, i % kFormas % 128));
    }));
    const auto filas = esperar(db->localArticulos().select({.orderBy = {LocalArticulos::id.asc()}}));
    ASSERT_EQ(filas.size(), 2 * kFormas);
    for (int i = 0; i < filas.size(); ++i) {
        const int m = i % kFormas;
        SCOPED_TRACE(i);
        EXPECT_EQ(filas[i].codigoBarras,
                  (m & 1) ? std::optional<QString>(QStringLiteral("cb%1").arg(i)) : std::nullopt);
        EXPECT_EQ(filas[i].imagenUrl, (m & 16) ? std::optional<QString>(QStringLiteral("u%1").arg(i)) : std::nullopt);
        EXPECT_EQ(filas[i].stockActual, (m & 32) ? std::optional<qint64>(i) : std::nullopt);
        EXPECT_EQ(filas[i].version, (m & 64) ? 1000 + i : 1);
    }
}

TEST_F(ReadsWrites, AReopenedConnectionPreparesTheStatementsItRanBeforeAgain) {
    db.reset();
    QDir().mkpath(folder());
    SqliteConnection c(SqliteApi::load());
    c.open(path());
    c.execute(QStringLiteral("CREATE TABLE t (x INTEGER)"));
    const QString insertar = QStringLiteral("INSERT INTO t (x) VALUES (?)");
    c.execute(insertar, {qint64(1)});
    // Closing finalizes every prepared statement, the last one used included.
    c.close();
    c.open(path());
    EXPECT_EQ(c.execute(insertar, {qint64(2)}), 1);
    EXPECT_EQ(fromSqlValue<qint64>(c.select(QStringLiteral("SELECT SUM(x) FROM t")).value(0).value(0)), 3);
}

}  // namespace
}  // namespace offline_test
