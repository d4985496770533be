// A file SQLite cannot read as a database is set aside whole at the opening and a new one started; a file that is
// only read-only, or a full disk, keeps everything and refuses writes in words a person reads.
#include "database_fixture.h"

#include "core/offline/database_exceptions.h"
#include "support/registro_capturado.h"

#include <QFile>

#include <functional>
#include <map>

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
    for (const QString& nombre : QDir(carpeta).entryList(QDir::Files)) out[nombre] = leer(QDir(carpeta).filePath(nombre));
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
        EXPECT_EQ(db->takeSetAsideFile(), QDir(folder()).filePath(c.setAsideAs));
        EXPECT_EQ(db->takeSetAsideFile(), std::nullopt);
        db->close();

        // Nothing was lost: every file that was there is there with the same bytes, the damaged ones under the new
        // name (its companions with their endings), beside the new database.
        const auto despues = contenido(folder());
        for (const auto& [nombre, bytes] : antes) {
            const QString ahora =
                nombre.startsWith("quelvora.sqlite.") ? nombre : QString(nombre).replace("quelvora.sqlite", c.setAsideAs);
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
        const SqliteException e(c.code, QStringLiteral("disk I/O error"), QStringLiteral("No se pudo abrir /x/quelvora.sqlite"));
        EXPECT_EQ(e.message(), QString::fromUtf8(c.text));
        EXPECT_EQ(e.detail(), QStringLiteral("No se pudo abrir /x/quelvora.sqlite: disk I/O error (SQLite %1)").arg(c.code));
    }
}

}  // namespace
}  // namespace offline_test
