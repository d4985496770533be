// A file SQLite cannot read as a database is set aside whole, at the opening or when a later statement finds it
// damaged, and a new one started that takes in the kept file's queue; a file that is only read-only, or a full disk,
// keeps everything and refuses writes in words a person reads.
#include "database_fixture.h"

#include "core/offline/database_exceptions.h"
#include "support/registro_capturado.h"

#include <QFile>
#include <QUuid>

#include <functional>
#include <map>
#include <tuple>

#ifdef __linux__
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

using testing_support::esperar;
using testing_support::RegistroCapturado;

namespace offline_test {
namespace {

const QDateTime kAhora(QDate(2024, 5, 1), QTime(10, 15, 30));
const QStringList kCompaneros = {"-journal", "-wal", "-shm"};

QByteArray leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void escribir(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Every file of the folder with its bytes.
std::map<QString, QByteArray> contenido(const QString& carpeta) {
    std::map<QString, QByteArray> out;
    for (const QString& nombre : QDir(carpeta).entryList(QDir::Files))
        out[nombre] = leer(QDir(carpeta).filePath(nombre));
    return out;
}

QStringList lineasCon(const RegistroCapturado& registro, const QString& texto) {
    QStringList out;
    for (const QString& l : registro.lineas())
        if (l.contains(texto)) out << l;
    return out;
}

class DamagedFile : public DatabaseTest {
protected:
    std::unique_ptr<AppDatabase> openAt(const QDateTime& ahora = kAhora) {
        auto connection = DatabaseConnection::inFolder(folder());
        connection.now = [ahora] { return ahora; };
        return std::make_unique<AppDatabase>(connection);
    }
    void vaciarCarpeta() {
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
    }
};

TEST_F(DamagedFile, IsSetAsideWholeBesideItselfWithTheDateAndANewFileIsStarted) {
    const QString apartado = QStringLiteral("quelvora.sqlite.danado-20240501-101530");
    struct Case {
        const char* name;
        std::function<void()> prepare;  // what lies in the folder before the opening
        QString setAsideAs;
    };
    const auto basura = [this](const QByteArray& bytes) { escribir(path(), bytes); };
    const std::vector<Case> cases = {
        {"garbage", [&] { basura(QByteArray(4096, 'x')); }, apartado},
        {"a few bytes of garbage", [&] { basura("hola"); }, apartado},
        {"garbage with its journal, WAL and shared memory",
         [&] {
             basura(QByteArray(8192, 'x'));
             for (const QString& s : kCompaneros) escribir(path() + s, s.toUtf8().repeated(100));
         },
         apartado},
        {"a database whose schema page is broken",
         [&] {
             {
                 auto f = raw();
                 f.exec(QStringLiteral("CREATE TABLE anterior (x INTEGER)"));
                 f.exec(QStringLiteral("INSERT INTO anterior VALUES (1)"));
                 f.setVersion(2);
             }
             QByteArray bytes = leer(path());
             bytes.replace(100, 4096 - 100, QByteArray(4096 - 100, '\xff'));
             basura(bytes);
         },
         apartado},
        {"garbage where an older one was set aside in the same second",
         [&] {
             basura(QByteArray(4096, 'x'));
             escribir(QDir(folder()).filePath(apartado), "la anterior");
         },
         apartado + "-2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vaciarCarpeta();
        c.prepare();
        const auto antes = contenido(folder());

        RegistroCapturado registro(RegistroCapturado::Nivel::avisos);
        auto db = openAt();
        // The first statement, and those after it, find a new file.
        EXPECT_EQ(esperar(db->operacionesPendientes().count()), 0);
        esperar(db->syncMeta().insert(SyncMetaCompanion::insert("tenant_id", "t-1")));
        EXPECT_EQ(esperar(db->syncMeta().count()), 1);
        const auto apartado = db->takeSetAsideFile();
        ASSERT_TRUE(apartado);
        EXPECT_EQ(apartado->path, QDir(folder()).filePath(c.setAsideAs));
        // Nothing of it could be read: not even how many operations it held.
        EXPECT_EQ(
            apartado->notice,
            QStringLiteral("No se pudieron recuperar las operaciones pendientes de la base dañada (guardada en %1).")
                .arg(QDir::toNativeSeparators(apartado->path)));
        EXPECT_EQ(db->takeSetAsideFile(), std::nullopt);
        db->close();

        // Nothing was lost: every file that was there is there with the same bytes, the damaged ones under the new
        // name (its companions with their endings), beside the new database.
        const auto despues = contenido(folder());
        for (const auto& [nombre, bytes] : antes) {
            const QString ahora = nombre.startsWith("quelvora.sqlite.")
                                      ? nombre
                                      : QString(nombre).replace("quelvora.sqlite", c.setAsideAs);
            ASSERT_TRUE(despues.count(ahora)) << ahora.toStdString();
            EXPECT_EQ(despues.at(ahora), bytes) << ahora.toStdString();
        }
        for (const QString& s : kCompaneros) EXPECT_FALSE(QFileInfo::exists(path() + s)) << s.toStdString();
        auto f = raw();
        EXPECT_EQ(f.version(), 2);
        EXPECT_EQ(f.tables().size(), 9);

        const QStringList dichas = lineasCon(registro, QStringLiteral("Base de datos local"));
        ASSERT_EQ(dichas.size(), 1) << dichas.join('\n').toStdString();
        EXPECT_TRUE(dichas[0].contains(QStringLiteral("se guardó aparte como ") + c.setAsideAs))
            << dichas[0].toStdString();
    }
}

TEST_F(DamagedFile, AGoodFileIsKeptAsItIs) {
    {
        auto db = openAt();
        esperar(db->syncMeta().insert(SyncMetaCompanion::insert("tenant_id", "t-1")));
    }
    RegistroCapturado registro(RegistroCapturado::Nivel::avisos);
    auto db = openAt();
    EXPECT_EQ(esperar(db->syncMeta().count()), 1);
    EXPECT_EQ(db->takeSetAsideFile(), std::nullopt);
    db->close();
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{"quelvora.sqlite"});
    EXPECT_TRUE(registro.lineas().isEmpty()) << registro.lineas().join('\n').toStdString();
}

// ---- Damage found after the opening, and the queue it held -------------------------------------------------------

const QDateTime kOcurrida = QDateTime::fromSecsSinceEpoch(1715346930);
const QString kAparte = QStringLiteral("quelvora.sqlite.danado-20240501-101530");

// A payload of about `largo` bytes whose text holds a mark of its own, to find the page it was written to.
QString payloadCon(const QString& marca, int largo) {
    const QString mitad(largo / 2, QLatin1Char('r'));
    return QStringLiteral(R"({"id": "%1", "relleno": "%2"})")
        .arg(marca, mitad + QStringLiteral("medio-") + marca + mitad);
}

// Bytes of a file SQLite wrote, damaged the way a failing disk damages them.
class Paginas {
public:
    explicit Paginas(QString ruta) : m_ruta(std::move(ruta)) {
        RawFile f(m_ruta);
        m_tamano = fromSqlValue<qint64>(f.scalar(QStringLiteral("PRAGMA page_size")));
    }
    // The page (1 the first) where a table starts.
    qint64 raiz(const QString& tabla) {
        RawFile f(m_ruta);
        return fromSqlValue<qint64>(
            f.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"), {tabla}));
    }
    // The page that holds `texto`.
    qint64 con(const QString& texto) const {
        const qint64 i = leer(m_ruta).indexOf(texto.toUtf8());
        EXPECT_GE(i, 0) << texto.toStdString();
        return i / m_tamano + 1;
    }
    // The whole page becomes bytes no page starts with.
    void danar(qint64 pagina) { escribirEn((pagina - 1) * m_tamano, QByteArray(m_tamano, '\xff')); }
    // The first four bytes of an overflow page name the next one: a page past the end of the file.
    void cortarDesborde(qint64 pagina) { escribirEn((pagina - 1) * m_tamano, QByteArray("\x7f\xff\xff\x00", 4)); }
    // The file's change counter moves on, so that a connection holding it open reads its pages again.
    void avisarCambio() {
        QByteArray cabecera = leer(m_ruta).mid(24, 4);
        cabecera[3] = char(cabecera[3] + 1);
        escribirEn(24, cabecera);
    }

private:
    void escribirEn(qint64 desde, const QByteArray& bytes) {
        QFile f(m_ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(desde));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    QString m_ruta;
    qint64 m_tamano = 0;
};

class DamagedLater : public DamagedFile {
protected:
    // A file as a counter leaves it: articles, the business and the marker of its last pull, and `filas` queued
    // operations (ids 1…; the second "fallida", the first one's send without an answer recorded), each payload about
    // `largo` bytes, `desborde` the id of one several pages long.
    void prepararArchivo(int filas, int largo = 40, qint64 desborde = 0) {
        auto db = openAt();
        esperar(db->batch([&](SqlBatch& lote) {
            for (int i = 1; i <= 30; ++i)
                lote.insert(db->localArticulos(),
                            LocalArticulosCompanion::insert(QStringLiteral("a-%1").arg(i),
                                                            QStringLiteral("Alimento %1").arg(i), 100, 200));
        }));
        for (int id = 1; id <= filas; ++id) {
            const QString marca = QStringLiteral("fila-%1-").arg(id, 2, 10, QLatin1Char('0'));
            auto fila =
                OperacionesPendientesCompanion::insert("crear_venta", QStringLiteral("v-%1").arg(id),
                                                       payloadCon(marca, id == desborde ? 9000 : largo), kOcurrida);
            if (id == 2) {
                fila.estado = QStringLiteral("fallida");
                fila.intentos = 1;
                fila.ultimoError = QStringLiteral("La venta no tiene artículos.");
            }
            esperar(db->operacionesPendientes().insert(fila));
        }
        for (const auto& [clave, valor] : {std::pair{"tenant_id", "t-1"},
                                           {"last_pull_at", "2024-05-01T12:00:00Z"},
                                           {"sin_respuesta:1", "crear_venta v-1 2024-05-10T13:15:30Z"}})
            esperar(db->syncMeta().insert(SyncMetaCompanion::insert(clave, valor)));
        m_cola = esperar(db->operacionesPendientes().select({.orderBy = {OperacionesPendientes::id.asc()}}));
    }
    // The statements of a cycle and a search: the queue, the articles, the markers. Their failures are kept.
    QStringList usar(AppDatabase& db) {
        QStringList fallas;
        const auto anotar = [&](auto&& tarea) {
            try {
                esperar(std::move(tarea));
            } catch (const DatabaseException& e) {
                fallas << e.message();
            }
        };
        anotar(db.operacionesPendientes().select());
        anotar(db.localArticulos().select());
        anotar(db.syncMeta().select());
        return fallas;
    }
    QList<OperacionesPendiente> colaSin(const QList<qint64>& faltan) const {
        QList<OperacionesPendiente> out;
        for (const auto& f : m_cola)
            if (!faltan.contains(f.id)) out << f;
        return out;
    }
    QStringList apartados() const {
        return QDir(folder()).entryList({QStringLiteral("quelvora.sqlite.danado-*")}, QDir::Files, QDir::Name);
    }
    QString guardadaEn(const QString& nombre = kAparte) const {
        return QDir::toNativeSeparators(QDir(folder()).filePath(nombre));
    }

    QList<OperacionesPendiente> m_cola;
};

// A file whose first page is sound opens well and is found damaged by the statement that reads a broken page: that
// statement fails, the file is set aside whole, and the next statements find a new file with the queue the damaged
// one held, where SQLite could read it, with the same ids, columns and states, in their order.
TEST_F(DamagedLater, AStatementThatFindsTheFileDamagedSetsItAsideAndTheNewOneTakesInItsQueue) {
    const QString dano = QStringLiteral("El archivo de la base de datos local está dañado.");
    struct Caso {
        const char* nombre;
        int filas;
        int largo;
        qint64 desborde;
        std::function<void(Paginas&)> danar;
        QList<qint64> faltan;  // ids of the queue left behind
        QString aviso;
    };
    const std::vector<Caso> casos = {
        {"a broken page of the articles",
         3,
         40,
         0,
         [](Paginas& p) { p.danar(p.raiz("local_articulos")); },
         {},
         QStringLiteral("Se recuperaron 3 operaciones de la base dañada.")},
        {"a broken page of the articles and an empty queue",
         0,
         40,
         0,
         [](Paginas& p) { p.danar(p.raiz("local_articulos")); },
         {},
         QString()},
        {"one queued operation whose overflow page is cut",
         3,
         40,
         3,
         [](Paginas& p) { p.cortarDesborde(p.con(QStringLiteral("medio-fila-03-"))); },
         {3},
         QStringLiteral(
             "Se recuperaron 2 operaciones de la base dañada. No se pudo recuperar 1 operación de la base dañada "
             "(guardada en %1).")},
        // Twelve rows of about 1.2 KB: three to a page. The page of the fourth to the sixth cannot be read, nor so
        // how many rows there were; those before it and after it can.
        {"a broken page in the middle of the queue",
         12,
         1200,
         0,
         [](Paginas& p) { p.danar(p.con(QStringLiteral("fila-05-"))); },
         {4, 5, 6},
         QStringLiteral("Se recuperaron 9 operaciones de la base dañada. No se pudieron recuperar las operaciones "
                        "pendientes de la base dañada (guardada en %1).")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        vaciarCarpeta();
        prepararArchivo(c.filas, c.largo, c.desborde);
        {
            Paginas paginas(path());
            c.danar(paginas);
        }
        const QByteArray danada = leer(path());

        RegistroCapturado registro(RegistroCapturado::Nivel::avisos);
        auto db = openAt();
        const QStringList fallas = usar(*db);
        // One statement meets the damage and fails with it; the others run on the new file.
        EXPECT_EQ(fallas, QStringList{dano});
        EXPECT_EQ(usar(*db), QStringList());

        EXPECT_EQ(esperar(db->operacionesPendientes().select({.orderBy = {OperacionesPendientes::id.asc()}})),
                  colaSin(c.faltan));
        // The queue's business and the record of its send without an answer come along; the marker of the last pull
        // does not: the new file is pulled whole.
        QStringList marcas;
        for (const auto& m : esperar(db->syncMeta().select({.orderBy = {SyncMeta::clave.asc()}})))
            marcas << m.clave + '=' + m.valor;
        EXPECT_EQ(marcas, c.filas == 0
                              ? QStringList()
                              : QStringList({"sin_respuesta:1=crear_venta v-1 2024-05-10T13:15:30Z", "tenant_id=t-1"}));
        EXPECT_EQ(esperar(db->localArticulos().count()), 0);
        // A new operation takes the next id.
        esperar(db->operacionesPendientes().insert(
            OperacionesPendientesCompanion::insert("crear_cliente", "c-1", "{}", kOcurrida)));
        EXPECT_EQ(
            esperar(db->operacionesPendientes().select({.orderBy = {OperacionesPendientes::id.desc()}, .limit = 1}))
                .first()
                .id,
            c.filas + 1);

        const QString aviso = c.aviso.contains(QStringLiteral("%1")) ? c.aviso.arg(guardadaEn()) : c.aviso;
        EXPECT_EQ(db->takeSetAsideFile(), (SqlDatabase::SetAsideFile{QDir(folder()).filePath(kAparte), aviso}));
        db->close();
        // Kept as it was found, never written to.
        EXPECT_EQ(apartados(), QStringList{kAparte});
        EXPECT_EQ(leer(QDir(folder()).filePath(kAparte)), danada);
        EXPECT_EQ(lineasCon(registro, QStringLiteral("se guardó aparte como ") + kAparte).size(), 1);
        // What was recovered is one line of its own.
        EXPECT_EQ(registro.lineas().count(aviso), aviso.isEmpty() ? 0 : 1)
            << registro.lineas().join('\n').toStdString();
    }
}

// What an offline counter leaves: a customer, a register opened, a withdrawal and closed, and three sales (the third
// has lost a line: its lines do not add up to it), each with its queued operation, and a sale pulled from the
// backend. Then the pages of the queue are damaged: not even its rows can be counted.
class ColaIlegible : public DamagedLater {
protected:
    static QDateTime a(int minutos) { return kOcurrida.addSecs(60 * minutos); }
    // What the payload of a queued operation holds, to find its page.
    static QString marcaDe(const QString& tipo, const QString& entidad) { return tipo + QLatin1Char('-') + entidad; }

    void prepararMostrador() {
        auto db = openAt();
        esperar(db->batch([&](SqlBatch& lote) {
            auto cliente = LocalClientesCompanion::insert("c-1", "Laura Benítez");
            cliente.dniCuit = QStringLiteral("28123456");
            cliente.condicionIva = QStringLiteral("consumidor_final");
            cliente.porcentajeDescuento = 0;
            cliente.limiteCuentaCorriente = 5000000;
            cliente.pendienteSync = true;
            lote.insert(db->localClientes(), cliente);
            auto caja = LocalCajasCompanion::insert("k-1", 10000, "cerrada", "dev-1", a(0));
            caja.montoFinalDeclarado = 29500;
            caja.cerradaEn = a(50);
            caja.pendienteSync = true;
            lote.insert(db->localCajas(), caja);
            auto retiro = LocalCajaMovimientosCompanion::insert("m-1", "k-1", "retiro", -500, "Cambio", a(5));
            retiro.pendienteSync = true;
            lote.insert(db->localCajaMovimientos(), retiro);
            const auto venta = [&](const char* id, int minuto, qint64 subtotal,
                                   QList<std::pair<const char*, qint64>> lineas, bool pendiente) {
                auto v = LocalVentasCompanion::insert(id, "efectivo", "X", subtotal, 0, subtotal, a(minuto));
                v.deviceId = QStringLiteral("dev-1");
                if (QLatin1String(id) == QLatin1String("v-1")) v.clienteId = QStringLiteral("c-1");
                v.pendienteSync = pendiente;
                lote.insert(db->localVentas(), v);
                int n = 0;
                for (const auto& [articulo, cantidad] : lineas)
                    lote.insert(db->localVentaItems(),
                                LocalVentaItemsCompanion::insert(QStringLiteral("%1-l%2").arg(id).arg(++n), id,
                                                                 articulo, cantidad, 1000, 1000 * cantidad));
            };
            venta("v-1", 10, 3000, {{"a-1", 2}, {"a-2", 1}}, true);
            venta("v-2", 20, 1000, {{"a-1", 1}}, true);
            venta("v-3", 30, 5000, {{"a-2", 2}}, true);
            venta("v-9", 40, 1000, {{"a-1", 1}}, false);
            for (const auto& [tipo, entidad, minuto] : {std::tuple{"crear_cliente", "c-1", 0},
                                                        {"abrir_caja", "k-1", 0},
                                                        {"registrar_movimiento", "m-1", 5},
                                                        {"crear_venta", "v-1", 10},
                                                        {"crear_venta", "v-2", 20},
                                                        {"crear_venta", "v-3", 30},
                                                        {"cerrar_caja", "k-1", 50}})
                lote.insert(db->operacionesPendientes(),
                            OperacionesPendientesCompanion::insert(
                                tipo, entidad, payloadCon(marcaDe(tipo, entidad), 1200), a(minuto)));
            lote.insert(db->syncMeta(), SyncMetaCompanion::insert("tenant_id", "t-1"));
        }));
    }
    // The queue as the replay reads it: type, local id and payload, by id.
    QStringList cola(AppDatabase& db) {
        QStringList out;
        for (const auto& f : esperar(db.operacionesPendientes().select({.orderBy = {OperacionesPendientes::id.asc()}})))
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(f.id)
                       .arg(f.tipoOperacion, f.entidadLocalId, f.estado, f.payload);
        return out;
    }
};

// The queue's rows cannot be read: the operations they held are made again from the local records still pending and
// whole, each under its record's own id, in the order they were made, before the rows that could be read and came
// after them; the sale that lost a line cannot be, and the person is told both.
TEST_F(ColaIlegible, ThePendingOperationsAreMadeAgainFromTheLocalRecordsStillPendingAndWhole) {
    const auto iso = [](const QDateTime& t) { return t.toUTC().toString(Qt::ISODateWithMs); };
    const auto segundos = [](const QDateTime& t) { return t.toUTC().toString("yyyy-MM-dd'T'HH:mm:ss'Z'"); };
    const QString idDelCierre =
        QUuid::createUuidV5(QUuid("6ba7b811-9dad-11d1-80b4-00c04fd430c8"), QStringLiteral("cerrar_caja k-1"))
            .toString(QUuid::WithoutBraces);
    // Each operation as the new queue holds it, made again, after its id.
    const QStringList rehechas = {
        QStringLiteral(R"(crear_cliente c-1 pendiente {"nombre":"Laura Benítez","dni_cuit":"28123456","condicion_iva":)"
                       R"("consumidor_final","porcentaje_descuento":0,"limite_cuenta_corriente":5000000,"activo":true,)"
                       R"("id":"c-1","ocurrida_en":"%1"})")
            .arg(iso(kAhora)),
        QStringLiteral(
            R"(abrir_caja k-1 pendiente {"id":"k-1","monto_inicial":10000,"device_id":"dev-1","ocurrida_en":"%1"})")
            .arg(segundos(a(0))),
        QStringLiteral(R"(registrar_movimiento m-1 pendiente {"id":"m-1","tipo":"retiro","monto":500,"nota":"Cambio",)"
                       R"("device_id":"dev-1","ocurrida_en":"%1"})")
            .arg(segundos(a(5))),
        QStringLiteral(R"(crear_venta v-1 pendiente {"id":"v-1","tipo_comprobante":"X","forma_pago":"efectivo",)"
                       R"("device_id":"dev-1","cliente_id":"c-1","items":[{"articulo_id":"a-1","cantidad":2},)"
                       R"({"articulo_id":"a-2","cantidad":1}],"ocurrida_en":"%1"})")
            .arg(iso(a(10))),
        QStringLiteral(R"(crear_venta v-2 pendiente {"id":"v-2","tipo_comprobante":"X","forma_pago":"efectivo",)"
                       R"("device_id":"dev-1","items":[{"articulo_id":"a-1","cantidad":1}],"ocurrida_en":"%1"})")
            .arg(iso(a(20))),
    };
    const QString cierreRehecho =
        QStringLiteral(
            R"(cerrar_caja k-1 pendiente {"id":"%1","monto_final_declarado":29500,"device_id":"dev-1","ocurrida_en":"%2"})")
            .arg(idDelCierre, segundos(a(50)));
    const QString cierreLeido =
        QStringLiteral("cerrar_caja k-1 pendiente ") + payloadCon(marcaDe("cerrar_caja", "k-1"), 1200);
    const QString negocio = QStringLiteral("tenant_id=t-1");
    const QString enviadoSinRespuesta =
        QStringLiteral("sin_respuesta:13=cerrar_caja k-1 %1").arg(a(50).toUTC().toString(Qt::ISODate));
    const QString comun = QStringLiteral(
        "Se rehicieron 5 operaciones pendientes con los registros locales de la base dañada. No se "
        "pudo rehacer 1 operación pendiente: su registro local está incompleto. Puede haber "
        "otras operaciones pendientes que no se pudieron leer. La base dañada quedó guardada en %1.");
    struct Caso {
        const char* nombre;
        QStringList danadas;  // the marks of queue rows whose pages are damaged (three rows to a page)
        bool raiz;            // the page where the queue starts too
        QStringList cola;     // without its ids, 8 the first
        QStringList marcas;
        QString aviso;
    };
    const std::vector<Caso> casos = {
        // The closing, made again too, is recorded as sent once without an answer: its first send may have closed
        // the register.
        {"no se puede leer ni contar ninguna fila",
         {"crear_cliente-c-1", "crear_venta-v-1", "cerrar_caja-k-1"},
         true,
         rehechas + QStringList{cierreRehecho},
         {enviadoSinRespuesta, negocio},
         QStringLiteral("Se rehicieron 6") + comun.mid(QStringLiteral("Se rehicieron 5").size())},
        {"solo se lee la fila del cierre",
         {"crear_cliente-c-1", "crear_venta-v-1"},
         false,
         rehechas + QStringList{cierreLeido},
         {negocio},
         QStringLiteral("Se recuperó 1 operación de la base dañada. ") + comun},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        vaciarCarpeta();
        prepararMostrador();
        {
            Paginas paginas(path());
            QSet<qint64> dePaginas;
            if (c.raiz) dePaginas.insert(paginas.raiz("operaciones_pendientes"));
            for (const QString& marca : c.danadas) dePaginas.insert(paginas.con(QStringLiteral("medio-") + marca));
            for (const qint64 pagina : dePaginas) paginas.danar(pagina);
        }

        auto db = openAt();
        EXPECT_EQ(usar(*db), QStringList{QStringLiteral("El archivo de la base de datos local está dañado.")});

        QStringList esperada;
        for (const QString& fila : c.cola) esperada << QString::number(8 + esperada.size()) + QLatin1Char(' ') + fila;
        EXPECT_EQ(cola(*db), esperada);
        QStringList marcas;
        for (const auto& m : esperar(db->syncMeta().select({.orderBy = {SyncMeta::clave.asc()}})))
            marcas << m.clave + '=' + m.valor;
        EXPECT_EQ(marcas, c.marcas);
        EXPECT_EQ(db->takeSetAsideFile(),
                  (SqlDatabase::SetAsideFile{QDir(folder()).filePath(kAparte), c.aviso.arg(guardadaEn())}));
        db->close();
    }
}

// Each file is set aside once, when it is found damaged: the statements already waiting run on the new file, and a
// new file found damaged in turn is set aside on its own, the first one left where it was put.
TEST_F(DamagedLater, EachFileIsSetAsideOnceAndANewOneFoundDamagedInTurnToo) {
    prepararArchivo(2);
    Paginas(path()).danar(Paginas(path()).raiz("local_articulos"));
    const QByteArray primera = leer(path());

    RegistroCapturado registro(RegistroCapturado::Nivel::avisos);
    auto db = openAt();
    // Three searches issued at once: the first meets the damage, the two behind it the new file.
    auto a = db->localArticulos().select();
    auto b = db->localArticulos().select();
    auto c = db->localArticulos().select();
    EXPECT_THROW(esperar(std::move(a)), SqliteException);
    EXPECT_TRUE(esperar(std::move(b)).isEmpty());
    EXPECT_TRUE(esperar(std::move(c)).isEmpty());
    EXPECT_EQ(apartados(), QStringList{kAparte});
    EXPECT_EQ(esperar(db->operacionesPendientes().count()), 2);

    // The new file breaks while in use.
    esperar(db->localArticulos().insert(LocalArticulosCompanion::insert("a-1", "Collar", 100, 200)));
    {
        Paginas paginas(path());
        paginas.danar(paginas.raiz("local_articulos"));
        paginas.avisarCambio();
    }
    EXPECT_THROW(esperar(db->localArticulos().select()), SqliteException);
    EXPECT_TRUE(esperar(db->localArticulos().select()).isEmpty());
    EXPECT_EQ(esperar(db->operacionesPendientes().count()), 2);
    const auto apartado = db->takeSetAsideFile();
    ASSERT_TRUE(apartado);
    EXPECT_EQ(apartado->path, QDir(folder()).filePath(kAparte + "-2"));
    // Not yet told, the first notice would say the same again.
    EXPECT_EQ(apartado->notice, QStringLiteral("Se recuperaron 2 operaciones de la base dañada."));
    db->close();

    EXPECT_EQ(apartados(), QStringList({kAparte, kAparte + "-2"}));
    EXPECT_EQ(leer(QDir(folder()).filePath(kAparte)), primera);
    EXPECT_EQ(lineasCon(registro, QStringLiteral("se guardó aparte como ")).size(), 2);
    auto f = raw();
    EXPECT_EQ(f.count("operaciones_pendientes"), 2);
}

#ifdef __linux__
// The file's own mode, and where that does not stop this user (the superuser), the file made immutable.
class SoloLectura {
public:
    explicit SoloLectura(const QString& ruta) : m_ruta(QFile::encodeName(ruta)) {
        ::chmod(m_ruta.constData(), 0400);
        if (::access(m_ruta.constData(), W_OK) != 0) return;
        ponerInmutable(true);
    }
    ~SoloLectura() {
        if (m_inmutable) ponerInmutable(false);
    }
    bool vale() const { return ::access(m_ruta.constData(), W_OK) != 0; }

private:
    void ponerInmutable(bool si) {
        const int fd = ::open(m_ruta.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = si ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0) m_inmutable = si;
        }
        ::close(fd);
    }
    QByteArray m_ruta;
    bool m_inmutable = false;
};

TEST_F(DamagedFile, AReadOnlyFileOrAFullDiskKeepsEverythingAndRefusesWritesInSpanish) {
    struct Case {
        const char* name;
        QString text;
        int code;
    };
    const std::vector<Case> cases = {
        {"full disk", "No queda espacio en el disco: no se guardó el cambio en la base de datos local.", 13},
        {"read-only file", "La base de datos local es de solo lectura: no se guardó el cambio.", 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vaciarCarpeta();
        {
            auto db = openAt();
            esperar(db->syncMeta().insert(SyncMetaCompanion::insert("tenant_id", "t-1")));
        }
        const QByteArray antes = leer(path());
        std::optional<SoloLectura> soloLectura;
        if (c.code == 8) {
            soloLectura.emplace(path());
            if (!soloLectura->vale()) GTEST_SKIP() << "this machine cannot make a file read-only for this user";
        }

        RegistroCapturado registro(RegistroCapturado::Nivel::avisos);
        auto db = openAt();
        if (c.code == 13) {
            // The file may not grow by a page: what a full disk does to it.
            esperar(db->run<void>([](SqliteConnection& conn) {
                const qint64 paginas = fromSqlValue<qint64>(conn.select("PRAGMA page_count").first().value(0));
                conn.execute(QStringLiteral("PRAGMA max_page_count = %1").arg(paginas));
            }));
        }
        try {
            esperar(db->syncMeta().insert(SyncMetaCompanion::insert("grande", QString(200000, 'x'))));
            FAIL() << "the write should have been refused";
        } catch (const DatabaseException& e) {
            EXPECT_EQ(e.message(), c.text);
        }
        // What was there can still be read, and nothing was set aside.
        EXPECT_EQ(esperar(db->syncMeta().count()), 1);
        EXPECT_EQ(db->takeSetAsideFile(), std::nullopt);
        db->close();
        EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{"quelvora.sqlite"});
        EXPECT_EQ(leer(path()), antes);
        // SQLite's code stays in the log.
        EXPECT_EQ(lineasCon(registro, QStringLiteral("(SQLite %1").arg(c.code)).size(), 1)
            << registro.lineas().join('\n').toStdString();
        EXPECT_TRUE(lineasCon(registro, QStringLiteral("guardó aparte")).isEmpty());
    }
}
#endif

TEST(SqliteRefusal, EveryCodeIsToldInSpanishAndTheLogKeepsSQLitesOwnWords) {
    struct Case {
        int code;
        const char* text;
    };
    const std::vector<Case> cases = {
        {sqlite::kReadOnly, "La base de datos local es de solo lectura: no se guardó el cambio."},
        {sqlite::kReadOnly | (3 << 8), "La base de datos local es de solo lectura: no se guardó el cambio."},
        {sqlite::kFull, "No queda espacio en el disco: no se guardó el cambio en la base de datos local."},
        {sqlite::kCantOpen, "No se pudo abrir el archivo de la base de datos local."},
        {sqlite::kIoErr, "No se pudo leer o escribir el archivo de la base de datos local."},
        {sqlite::kIoErr | (3 << 8), "No se pudo leer o escribir el archivo de la base de datos local."},
        {sqlite::kCorrupt, "El archivo de la base de datos local está dañado."},
        {sqlite::kNotADb, "El archivo de la base de datos local está dañado."},
        {sqlite::kPerm, "No hay permiso para usar la base de datos local."},
        {sqlite::kAuth, "No hay permiso para usar la base de datos local."},
        {sqlite::kBusy, "La base de datos local está ocupada por otro programa. Probá de nuevo en un momento."},
        {sqlite::kLocked, "La base de datos local está ocupada por otro programa. Probá de nuevo en un momento."},
        {sqlite::kNoMem, "No hay memoria suficiente para la base de datos local."},
        {sqlite::kInterrupt, "Se interrumpió la operación en la base de datos local."},
        {sqlite::kConstraintPrimaryKey, "La base de datos local rechazó un dato repetido o inválido."},
        {sqlite::kError, "Falló la base de datos local."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const SqliteException e(c.code, QStringLiteral("disk I/O error"),
                                QStringLiteral("No se pudo abrir /x/quelvora.sqlite"));
        EXPECT_EQ(e.message(), QString::fromUtf8(c.text));
        EXPECT_EQ(e.detail(),
                  QStringLiteral("No se pudo abrir /x/quelvora.sqlite: disk I/O error (SQLite %1)").arg(c.code));
    }
}

}  // namespace
}  // namespace offline_test
