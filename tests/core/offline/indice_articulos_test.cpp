// The articles' search index: a search through it keeps exactly LIKE's rows, every article write keeps it up to date,
// it lies outside the versioned schema, and without FTS5 it is left out while everything else works as before.
#include "core/offline/indice_articulos.h"

#include "core/offline/negocio_local.h"
#include "core/offline/sql_transaccion.h"
#include "database_fixture.h"

#include <QFile>
#include <QtEndian>

#include <atomic>

using testing_support::esperar;

namespace offline_test {
namespace {

const QString kIndice = QString::fromLatin1(IndiceArticulos::kTabla);

// The three texts of every article, by rowid: as the table holds them, and as the index holds them.
const QString kTextosDeLaTabla =
    QStringLiteral("SELECT rowid, descripcion, codigo_barras, codigo_interno FROM local_articulos ORDER BY rowid");
const QString kTextosDelIndice = QStringLiteral(
    "SELECT rowid, descripcion, codigo_barras, codigo_interno FROM local_articulos_busqueda ORDER BY rowid");

QList<QList<SqlValue>> valores(const QList<SqlRow>& filas) {
    QList<QList<SqlValue>> out;
    for (const SqlRow& f : filas) out << f.values();
    return out;
}

LocalArticulosCompanion articulo(const QString& id, const QString& descripcion,
                                 std::optional<QString> barras = std::nullopt,
                                 std::optional<QString> interno = std::nullopt) {
    auto c = LocalArticulosCompanion::insert(id, descripcion, 100, 200);
    c.codigoBarras = barras;
    c.codigoInterno = interno;
    return c;
}

class Indice : public DatabaseTest {
protected:
    std::unique_ptr<AppDatabase> abrir(bool conFts5 = true) {
        DatabaseConnection c = DatabaseConnection::inFolder(folder());
        c.fullTextSearch = conFts5;
        return std::make_unique<AppDatabase>(c);
    }
    static bool disponible(AppDatabase& db) {
        const auto indice = db.indiceArticulos();
        return esperar(db.run<bool>([indice](SqliteConnection&) { return indice->disponible(); }));
    }
    static bool hayTabla(AppDatabase& db, const QString& nombre) {
        const auto filas = esperar(db.customSelect(
            QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"), {nombre}));
        return fromSqlValue<qint64>(filas.first().value(0)) > 0;
    }
    // The index holds every article's texts under its rowid, and nothing else.
    static void coincide(AppDatabase& db) {
        EXPECT_EQ(valores(esperar(db.customSelect(kTextosDelIndice))),
                  valores(esperar(db.customSelect(kTextosDeLaTabla))));
    }
    // The ids a search finds, in the order it gives them.
    static QStringList buscar(AppDatabase& db, const std::optional<QString>& patron,
                              std::optional<qint64> limite = std::nullopt) {
        return esperar(db.localArticulos().buscar(patron, limite, [](const LocalArticulo& a) { return a.id; }));
    }
    static QStringList conLike(AppDatabase& db, const QString& patron) {
        const SqlFilter like = LocalArticulos::descripcion.like(patron) || LocalArticulos::codigoBarras.like(patron) ||
                               LocalArticulos::codigoInterno.like(patron);
        return esperar(db.localArticulos().selectMapped({.where = like}, [](const LocalArticulo& a) { return a.id; }));
    }
};

// Texts where a preselection could lose a row LIKE keeps: case inside and outside ASCII, accents, wildcards typed
// by the user, quotes, backslashes, characters outside the basic plane, codes with digits and dashes; beside a few
// hundred articles alike, so that some trigrams are in every row, some in a few, and the index picks among them.
TEST_F(Indice, ASearchThroughTheIndexKeepsExactlyLikesRowsInItsOrder) {
    auto db = abrir();
    const QList<LocalArticulosCompanion> filas = {
        articulo("a01", "PERRO ADULTO 15 kg", "7790001", "P-1"),
        articulo("a02", "Collar reforzado", std::nullopt, "perro-01"),
        articulo("a03", "Ñandú de peluche", "7790003"),
        articulo("a04", "ñandú chico"),
        articulo("a05", "ÑANDÚ GRANDE"),
        articulo("a06", "Café molido", "7790_05"),
        articulo("a07", "CAFÉ EN GRANO"),
        articulo("a08", "cafe sin acento"),
        articulo("a09", R"(Hueso "grande" l'original 50%)"),
        articulo("a10", "100% algodón"),
        articulo("a11", "a_b_c y a%c"),
        articulo("a12", R"(ruta x\y\z)"),
        articulo("a13", "🐶 Perro feliz 🐶🐱"),
        articulo("a14", "İstanbul Straße"),
        articulo("a15", "ISTANBUL STRASSE"),
        articulo("a16", "\u212Ailo de \u00B5g"),  // Kelvin sign, micro sign
        articulo("a17", "kilo de μg"),
        articulo("a18", "aaaa"),
        articulo("a19", "ab", "ab", "ab"),
        articulo("a20", "  dos  espacios  "),
    };
    esperar(db->batch([&](SqlBatch& b) {
        for (const auto& f : filas) b.insert(db->localArticulos(), f);
        for (int i = 0; i < 400; ++i)
            b.insert(
                db->localArticulos(),
                articulo(QStringLiteral("c%1").arg(i),
                         QStringLiteral("Alimento perro linea%1 kg").arg(i % 100, 3, 10, QLatin1Char('0')),
                         QStringLiteral("779%1").arg(i, 10, 10, QLatin1Char('0')), QStringLiteral("INT-%1").arg(i)));
    }));
    ASSERT_TRUE(disponible(*db));
    coincide(*db);

    const QStringList textos = {
        "perro",
        "PERRO",
        "Perro",
        "erro a",
        "ñandú",
        "Ñandú",
        "ÑANDÚ",
        "NANDU",
        "andú",
        "ANDÚ",
        "café",
        "CAFÉ",
        "Cafe",
        "afé",
        "50%",
        "0%",
        "%",
        "_",
        "__",
        "___",
        "a_b",
        "a_b_c",
        "a%c",
        "b%c",
        "0_0",
        "779",
        "7790_0",
        "90_05",
        R"(x\y)",
        R"(\y\)",
        R"("grande")",
        R"(e "g)",
        "l'orig",
        "'",
        "🐶 p",
        "🐶🐱",
        "🐶",
        "🐱x",
        "stan",
        "İst",
        "ist",
        "IST",
        "straße",
        "STRASSE",
        "asse",
        "ss",
        "kilo",
        "\u212Ailo",
        "\u00B5g",
        "μg",
        "aaa",
        "aaaa",
        "aaaaa",
        "aa",
        "ab",
        "abc",
        "dos  esp",
        "  ",
        "p_rr_",
        "perro%kg",
        "%kg",
        "kg%",
        "o%a%o",
        "-01",
        "P-1",
        // Against the catalogue: a word of 4 rows, a barcode, an internal code, and texts whose every trigram is in
        // every row (or nearly), with and without wildcards.
        "linea042",
        "LINEA042",
        "7790000000123",
        "0000000123",
        "INT-123",
        "int-12",
        "alimento perro",
        "Alimento perro linea",
        "ento per",
        "perro linea0",
        "linea0_2",
        "779%123",
        "o l",
        " kg",
        "zzzz",
        "linea042 kh",
    };
    for (const QString& texto : textos) {
        const QString patron = QLatin1Char('%') + texto + QLatin1Char('%');
        SCOPED_TRACE(patron.toStdString());
        EXPECT_EQ(buscar(*db, patron), conLike(*db, patron));
        // With the limit too: the same first rows.
        EXPECT_EQ(buscar(*db, patron, 2), conLike(*db, patron).mid(0, 2));
    }
    EXPECT_EQ(buscar(*db, std::nullopt).size(), filas.size() + 400);
}

// Which trigrams a text has for the index: those inside each literal run of three characters or more, each once; the
// rest is LIKE's alone.
TEST(IndiceConsulta, TheTrigramsAreThoseInsideTheRunsOfThreeCharactersOrMore) {
    struct Caso {
        QString patron;
        QStringList trigramas;
    };
    const Caso casos[] = {
        {"%ab%", {}},
        {"%a_bc%", {}},
        {"%ab%cd%", {}},
        {"%%%", {}},
        {"%abc%", {"abc"}},
        {"%abcd%", {"abc", "bcd"}},
        {"%abcdef%", {"abc", "bcd", "cde", "def"}},
        {"%abab_x%aba%", {"aba", "bab"}},    // each trigram once
        {"%ñandú%", {"ñan", "and", "ndú"}},  // characters, not bytes
        {"%🐶ab%", {"🐶ab"}},                  // one character outside the basic plane
        {R"(%e "g%)", {R"(e ")", R"( "g)"}},
        {QStringLiteral("%ab") + QChar(0) + QStringLiteral("cde%"), {}},  // left to LIKE
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.patron.toStdString());
        EXPECT_EQ(IndiceArticulos::trigramas(c.patron), c.trigramas);
    }
}

// From how many rows hold each trigram: the rarest, and the next rarest while their lists together stay within
// eight times the rarest's; quotes doubled inside the query's strings.
TEST(IndiceConsulta, AsksForTheRarestTrigramsAndThoseCheapBesideThem) {
    using F = IndiceArticulos::Frecuencia;
    struct Caso {
        const char* nombre;
        QList<F> frecuencias;
        std::optional<QString> consulta;
    };
    const Caso casos[] = {
        {"ninguno", {}, std::nullopt},
        {"uno", {{"abc", 5}}, R"("abc")"},
        {"una palabra del medio",
         {{"lin", 200000}, {"ine", 200000}, {"nea", 200000}, {"ea0", 200000}, {"a04", 20020}, {"042", 3588}},
         R"("042" "a04")"},
        {"un código de barras",
         {{"779", 200000},
          {"790", 200000},
          {"900", 200000},
          {"000", 200000},
          {"001", 112167},
          {"012", 13476},
          {"123", 1599},
          {"234", 600},
          {"345", 600},
          {"456", 600}},
         R"("234" "345" "456" "123")"},
        {"todos en cada fila", {{"ali", 900}, {"lim", 900}, {"ime", 900}}, R"("ali" "lim" "ime")"},
        {"uno que no está", {{"zzz", 0}, {"zzy", 0}, {"zya", 3}}, R"("zzz" "zzy")"},
        {"comillas", {{R"(e ")", 2}, {R"( "g)", 1}}, R"(" ""g" "e """)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(IndiceArticulos::consulta(c.frecuencias), c.consulta);
    }
}

// On a real index: the trigrams in every row are left out of a search's query, and the counts are the index's own
// (exact up to the sample, estimated past it).
TEST_F(Indice, ASearchAsksTheIndexForItsRarestTrigrams) {
    auto db = abrir();
    esperar(db->batch([&](SqlBatch& b) {
        for (int i = 0; i < 2000; ++i)
            b.insert(db->localArticulos(),
                     articulo(QStringLiteral("c%1").arg(i),
                              QStringLiteral("Alimento linea%1").arg(i % 100, 3, 10, QLatin1Char('0')),
                              QStringLiteral("779%1").arg(i, 10, 10, QLatin1Char('0'))));
    }));
    ASSERT_TRUE(disponible(*db));
    const auto indice = db->indiceArticulos();
    const auto consulta = [&](const QString& patron) {
        return esperar(db->run<std::optional<QString>>(
            [indice, patron](SqliteConnection& c) { return indice->consulta(c, patron); }));
    };
    // "042" is in about 40 rows (20 descriptions, the barcodes of 42, 420 to 429 …), "a04" in 200 descriptions, every
    // other trigram of "linea" in all 2,000.
    EXPECT_EQ(consulta(QStringLiteral("%linea042%")), R"("042" "a04")");
    // The digits of one article's barcode past its common start; "779", "790", "900" and "000" are in every row.
    const auto barras = consulta(QStringLiteral("%7790000001234%"));
    ASSERT_TRUE(barras);
    EXPECT_TRUE(barras->startsWith(QStringLiteral(R"("234")"))) << barras->toStdString();
    for (const char* comun : {R"("779")", R"("790")", R"("900")", R"("000")"})
        EXPECT_FALSE(barras->contains(QLatin1String(comun))) << barras->toStdString();
    EXPECT_EQ(consulta(QStringLiteral("%zzzz%")), R"("zzz")");
    EXPECT_EQ(consulta(QStringLiteral("%ab%")), std::nullopt);
    EXPECT_EQ(buscar(*db, QStringLiteral("%7790000001234%")), QStringList({"c1234"}));
}

// Every way of writing articles keeps the index equal to the table: each step is searched through the index
// afterwards, and the index holds every article's texts and nothing of the ones gone.
TEST_F(Indice, EveryArticleWriteKeepsItUpToDate) {
    auto db = abrir();
    esperar(db->localArticulos().insert(articulo("a1", "Alimento perro adulto", "7791111")));
    esperar(db->localArticulos().insert(articulo("a2", "Collar de cuero", std::nullopt, "COL-2")));
    ASSERT_TRUE(disponible(*db));

    struct Paso {
        const char* nombre;
        std::function<void(AppDatabase&)> escribir;
        QString patron;
        QStringList encontrados;
    };
    const Paso pasos[] = {
        {"insert",
         [](AppDatabase& d) { esperar(d.localArticulos().insert(articulo("a3", "Piedras sanitarias"))); },
         "%sanitar%",
         {"a3"}},
        {"insertOrReplace de uno que existe",
         [](AppDatabase& d) {
             esperar(d.localArticulos().insertOrReplace(articulo("a1", "Alimento gato senior", "7791111")));
         },
         "%perro%",
         {}},
        {"lo nuevo del reemplazado", [](AppDatabase&) {}, "%gato sen%", {"a1"}},
        {"insertOrUpdate de uno que existe",
         [](AppDatabase& d) {
             esperar(d.localArticulos().insertOrUpdate(articulo("a2", "Collar de cuero", std::nullopt, "CUERO-9")));
         },
         "%cuero-9%",
         {"a2"}},
        {"update con filtro",
         [](AppDatabase& d) {
             LocalArticulosCompanion c;
             c.descripcion = QStringLiteral("Arena aglomerante");
             esperar(d.localArticulos().update(c, LocalArticulos::id.equals(QStringLiteral("a3"))));
         },
         "%piedras%",
         {}},
        {"lo nuevo del cambiado", [](AppDatabase&) {}, "%aglomer%", {"a3"}},
        {"deleteWhere",
         [](AppDatabase& d) {
             esperar(d.localArticulos().deleteWhere(LocalArticulos::id.equals(QStringLiteral("a2"))));
         },
         "%cuero%",
         {}},
        {"un lote que falla no deja nada",
         [](AppDatabase& d) {
             EXPECT_THROW(esperar(d.batch([&](SqlBatch& b) {
                              b.insert(d.localArticulos(), articulo("a4", "Rascador de sisal"));
                              b.insert(d.localArticulos(), articulo("a1", "Clave repetida"));
                          })),
                          SqliteException);
         },
         "%sisal%",
         {}},
        {"un lote",
         [](AppDatabase& d) {
             esperar(d.batch([&](SqlBatch& b) {
                 for (int i = 0; i < 40; ++i)
                     b.insertOrReplace(d.localArticulos(),
                                       articulo(QStringLiteral("l%1").arg(i, 2, 10, QLatin1Char('0')),
                                                QStringLiteral("Juguete número %1").arg(i)));
             }));
         },
         "%número 3_%",
         {"l30", "l31", "l32", "l33", "l34", "l35", "l36", "l37", "l38", "l39"}},
        {"una sentencia propia",
         [](AppDatabase& d) {
             esperar(
                 d.customStatement(QStringLiteral("UPDATE local_articulos SET descripcion = 'Pelota' WHERE id = 'l07'"),
                                   {}, {QStringLiteral("local_articulos")}));
         },
         "%pelota%",
         {"l07"}},
        {"vaciar la tabla",
         [](AppDatabase& d) { esperar(d.localArticulos().deleteWhere(SqlFilter::all())); },
         "%juguete%",
         {}},
        {"y volver a llenarla",
         [](AppDatabase& d) { esperar(d.localArticulos().insert(articulo("b1", "Juguete nuevo"))); },
         "%juguete%",
         {"b1"}},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.nombre);
        p.escribir(*db);
        EXPECT_EQ(buscar(*db, p.patron), p.encontrados);
        coincide(*db);
    }
    EXPECT_TRUE(disponible(*db));
}

// The index takes in a job's articles inside the job's own transaction: the file never holds an article its index
// misses, and a batch costs one commit, not two.
TEST_F(Indice, AJobsArticlesAreIndexedInsideItsTransaction) {
    auto db = abrir();
    ASSERT_TRUE(disponible(*db));
    // The file's change counter: one more at every commit.
    const auto commits = [&] {
        QFile f(db->filePath());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray cabecera = f.read(28);
        return qFromBigEndian<quint32>(cabecera.constData() + 24);
    };
    const quint32 antes = commits();
    esperar(db->batch([&](SqlBatch& b) {
        for (int i = 0; i < 3; ++i)
            b.insert(db->localArticulos(), articulo(QStringLiteral("a%1").arg(i), QStringLiteral("Perro %1").arg(i)));
    }));
    EXPECT_EQ(commits(), antes + 1);
    EXPECT_EQ(buscar(*db, QStringLiteral("%perro%")), QStringList({"a0", "a1", "a2"}));

    const bool indexadoAlConfirmar = esperar(db->run<bool>(
        [](SqliteConnection& c) {
            enTransaccion(c, [&] {
                c.execute(
                    QStringLiteral("INSERT INTO local_articulos (id, descripcion, precio_costo, precio_venta) "
                                   "VALUES ('b1', 'Rascador de sisal', 1, 2)"));
            });
            // Committed, and the job has not ended yet.
            return !c.select(QStringLiteral(
                                 "SELECT rowid FROM local_articulos_busqueda WHERE local_articulos_busqueda MATCH "
                                 "'\"isa\"'"))
                        .isEmpty();
        },
        {QStringLiteral("local_articulos")}));
    EXPECT_TRUE(indexadoAlConfirmar);
    coincide(*db);
}

// The business of the copy changes: every article goes, and the index with them.
TEST_F(Indice, ASwitchOfBusinessEmptiesItWithTheArticles) {
    auto db = abrir();
    ASSERT_TRUE(esperar(asegurarNegocioLocal(*db, QStringLiteral("t-1"))));
    esperar(db->localArticulos().insert(articulo("a1", "Alimento perro")));
    ASSERT_TRUE(esperar(asegurarNegocioLocal(*db, QStringLiteral("t-2"))));
    EXPECT_EQ(buscar(*db, QStringLiteral("%perro%")), QStringList());
    esperar(db->localArticulos().insert(articulo("b1", "Perro de peluche")));
    EXPECT_EQ(buscar(*db, QStringLiteral("%perro%")), QStringList({"b1"}));
    coincide(*db);
}

// The limit is the statement's own: only that many rows are read, through the index or not.
TEST_F(Indice, ALimitedSearchReadsOnlyThatManyRows) {
    auto db = abrir();
    esperar(db->batch([&](SqlBatch& b) {
        for (int i = 0; i < 150; ++i)
            b.insert(db->localArticulos(), articulo(QStringLiteral("a%1").arg(i), QStringLiteral("Perro %1").arg(i)));
    }));
    for (const QString& patron : {QStringLiteral("%perro%"), QStringLiteral("%p%")}) {
        SCOPED_TRACE(patron.toStdString());
        auto leidas = std::make_shared<std::atomic<int>>(0);
        const auto ids = esperar(db->localArticulos().buscar(patron, 100, [leidas](const LocalArticulo& a) {
            ++*leidas;
            return a.id;
        }));
        EXPECT_EQ(leidas->load(), 100);
        EXPECT_EQ(ids, buscar(*db, patron).mid(0, 100));
        EXPECT_EQ(buscar(*db, patron).size(), 150);
    }
}

// Outside the versioned schema: a file without it (an older one, or one whose index was lost) gets it at the
// opening, filled, and keeps its version.
TEST_F(Indice, MissingAtTheOpeningItIsMadeAndFilledAndTheVersionStays) {
    {
        auto db = abrir();
        esperar(db->localArticulos().insert(articulo("a1", "Alimento perro")));
    }
    {
        auto f = raw();
        f.exec(QStringLiteral("DROP TABLE local_articulos_busqueda"));
        f.exec(QStringLiteral(
            "INSERT INTO local_articulos (id, descripcion, precio_costo, precio_venta) VALUES ('a2', 'Perro', 1, 2)"));
    }
    auto db = abrir();
    EXPECT_EQ(buscar(*db, QStringLiteral("%perro%")), QStringList({"a1", "a2"}));
    EXPECT_TRUE(hayTabla(*db, kIndice));
    coincide(*db);
    db->close();
    EXPECT_EQ(raw().version(), AppDatabase::kSchemaVersion);
}

// A library without FTS5: no index is made, and searches and writes work as before. An index left in the file by a
// run with FTS5 cannot follow this run's writes: it is marked, and the next run with FTS5 makes it again.
TEST_F(Indice, WithoutFts5ItIsLeftOutAndAnOldOneIsMadeAgainLater) {
    {
        auto db = abrir(false);
        esperar(db->localArticulos().insert(articulo("a1", "Alimento perro")));
        EXPECT_FALSE(disponible(*db));
        EXPECT_FALSE(hayTabla(*db, kIndice));
        EXPECT_EQ(buscar(*db, QStringLiteral("%perro%")), QStringList({"a1"}));
    }
    {
        auto db = abrir();
        EXPECT_TRUE(disponible(*db));
        coincide(*db);
    }
    {
        auto db = abrir(false);
        esperar(db->localArticulos().insertOrReplace(articulo("a1", "Alimento gato")));
        esperar(db->localArticulos().insert(articulo("a2", "Perro de peluche")));
        EXPECT_EQ(buscar(*db, QStringLiteral("%perro%")), QStringList({"a2"}));
        EXPECT_TRUE(hayTabla(*db, QString::fromLatin1(IndiceArticulos::kMarcaVencida)));
    }
    auto db = abrir();
    EXPECT_EQ(buscar(*db, QStringLiteral("%perro%")), QStringList({"a2"}));
    EXPECT_EQ(buscar(*db, QStringLiteral("%gato%")), QStringList({"a1"}));
    EXPECT_FALSE(hayTabla(*db, QString::fromLatin1(IndiceArticulos::kMarcaVencida)));
    coincide(*db);
}

}  // namespace
}  // namespace offline_test
