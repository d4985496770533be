#pragma once
// The catalogue of the offline search benchmarks: by default 50,000 local articles "<tipo> <especie> <linea> <marca>
// <n> kg", where the line is the word in the middle (one of 100, so a search for one finds 1% of the catalogue); every
// tenth on promotion, every fiftieth inactive. Each program takes another size as its first argument
// ("bench_articulo_search 200000"), and "--sin-indice" to run as with a SQLite library without FTS5.
#include "core/offline/app_database.h"
#include "core/offline/local_articulos.h"
#include "core/offline/sql_batch.h"

#include <QCoro/QCoroTask>

#include <QByteArray>
#include <QDateTime>
#include <QLatin1String>
#include <QString>

#include <algorithm>

namespace bench {

// What the command line asked for.
struct Opciones {
    int articulos = 50000;
    bool conIndice = true;
};
inline Opciones& opciones() {
    static Opciones o;
    return o;
}
// Takes the size and "--sin-indice" out of the arguments, before Google Benchmark reads the rest.
inline void leerOpciones(int& argc, char** argv) {
    int quedan = 1;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        bool esNumero = false;
        const int n = a.toInt(&esNumero);
        if (esNumero && n > 0)
            opciones().articulos = n;
        else if (a == "--sin-indice")
            opciones().conIndice = false;
        else
            argv[quedan++] = argv[i];
    }
    argc = quedan;
}
inline DatabaseConnection conexion(const QString& carpeta) {
    DatabaseConnection c = DatabaseConnection::inFolder(carpeta);
    c.fullTextSearch = opciones().conIndice;
    return c;
}

// Descriptions "<tipo> <especie> <linea> <marca> <n> kg": the line is the word in the middle; one of 100
// lines, so a search for one finds 1% of the articles.
inline const char* const kTipos[] = {"Alimento", "Snack", "Pipeta",   "Shampoo", "Collar",    "Correa",
                                     "Juguete",  "Cama",  "Comedero", "Arena",   "Vitaminas", "Antipulgas"};
inline const char* const kEspecies[] = {"perro", "gato", "ave", "roedor", "pez"};
inline const char* const kMarcas[] = {"Nutrican", "Vitalcan", "Felinex",   "Petmax",
                                      "Agrovet",  "Holliday", "Tiernitos", "Ladrido"};

inline QString linea(int i) { return QStringLiteral("linea%1").arg(i % 100, 3, 10, QLatin1Char('0')); }

inline LocalArticulosCompanion articulo(int i) {
    const QString descripcion = QStringLiteral("%1 %2 %3 %4 %5 kg")
                                    .arg(QLatin1String(kTipos[i % 12]), QLatin1String(kEspecies[(i / 12) % 5]),
                                         linea(i / 7), QLatin1String(kMarcas[i % 8]))
                                    .arg(1 + i % 25);
    auto c = LocalArticulosCompanion::insert(QStringLiteral("art-%1").arg(i), descripcion, 100 * (1 + i % 977),
                                             180 * (1 + i % 977));
    c.codigoBarras = QStringLiteral("779%1").arg(i, 10, 10, QLatin1Char('0'));
    c.codigoInterno = QStringLiteral("INT-%1").arg(i);
    c.marca = QLatin1String(kMarcas[i % 8]);
    c.rubro = QStringLiteral("Mascotas");
    if (i % 10 == 0) {
        c.precioPromocional = 150 * (1 + i % 977);
        c.promocionDesde = QDateTime::currentDateTime().addDays(-3 - i % 5);
        c.promocionHasta = QDateTime::currentDateTime().addDays(4 + i % 7);
    }
    c.activo = i % 50 != 0;
    return c;
}

// Fills the local copy with the whole catalogue, in batches of 5,000 (the caller runs no event loop of its own).
inline void llenarCatalogo(AppDatabase& db) {
    const int articulos = opciones().articulos;
    for (int desde = 0; desde < articulos; desde += 5000) {
        SqlBatch lote;
        for (int i = desde; i < std::min(articulos, desde + 5000); ++i)
            lote.insertOrReplace(db.localArticulos(), articulo(i));
        QCoro::waitFor(db.batch(std::move(lote)));
    }
}

}  // namespace bench
