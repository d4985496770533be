// The database file holds customers' data: only its owner may read it, its journals too, while the folders and
// other files keep their modes.
#ifndef _WIN32

#include "database_fixture.h"

#include <QFile>

#include <sys/stat.h>

namespace offline_test {
namespace {

int modo(const QString& ruta) {
    struct stat st {};
    if (::stat(QFile::encodeName(ruta).constData(), &st) != 0) return -1;
    return int(st.st_mode & 07777);
}

void ponerModo(const QString& ruta, int modo) {
    ASSERT_EQ(::chmod(QFile::encodeName(ruta).constData(), mode_t(modo)), 0);
}

// The usual desktop umask while the test runs, whatever the machine's is.
class UmaskDeEscritorio {
public:
    UmaskDeEscritorio() : m_anterior(::umask(022)) {}
    ~UmaskDeEscritorio() { ::umask(m_anterior); }

private:
    mode_t m_anterior;
};

class FileMode : public DatabaseTest {
protected:
    UmaskDeEscritorio umask;
};

TEST_F(FileMode, NewFileIsOwnerOnlyAndTheFoldersAndOtherFilesKeepTheirModes) {
    ponerModo(m_dir.path(), 0755);
    auto db = open();
    touch(*db);

    EXPECT_EQ(modo(path()), 0600);
    EXPECT_EQ(modo(folder()), 0755);
    EXPECT_EQ(modo(m_dir.path()), 0755);
    // Not through the umask: a file the application writes next, such as an export, keeps the usual mode.
    QFile exportado(QDir(folder()).filePath(QStringLiteral("ventas.csv")));
    ASSERT_TRUE(exportado.open(QIODevice::WriteOnly));
    exportado.close();
    EXPECT_EQ(modo(exportado.fileName()), 0644);
}

TEST_F(FileMode, AnExistingFileLosesTheOthersAccessWhenOpenedAndTheFolderStaysAsItWas) {
    struct Case {
        int antes;
        int despues;
    };
    // Only taken away, never given: a file its owner made read-only stays so.
    const std::vector<Case> cases = {{0644, 0600}, {0666, 0600}, {0640, 0600},
                                     {0604, 0600}, {0600, 0600}, {0400, 0400}};
    QDir().mkpath(folder());
    ponerModo(folder(), 0775);
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::number(c.antes, 8).toStdString());
        QFile::remove(path());
        raw().exec(QStringLiteral("CREATE TABLE anterior (x INTEGER)"));
        ponerModo(path(), c.antes);

        auto db = open();
        try {
            touch(*db);
        } catch (const DatabaseException&) {
            // A read-only file may refuse the creation of the tables; its mode is what counts here.
        }
        db->close();
        EXPECT_EQ(modo(path()), c.despues);
        EXPECT_EQ(modo(folder()), 0775);
    }
}

// SQLite gives the journal of a write the mode of the database file.
TEST_F(FileMode, JournalsOfAWriteAreOwnerOnly) {
    struct Case {
        const char* journalMode;
        QStringList sufijos;
    };
    const std::vector<Case> cases = {{"DELETE", {"-journal"}}, {"WAL", {"-wal", "-shm"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.journalMode);
        {
            auto db = open();
            touch(*db);
        }
        auto f = raw();
        f.select(QStringLiteral("PRAGMA journal_mode = %1").arg(QString::fromLatin1(c.journalMode)));
        f.exec(QStringLiteral("BEGIN IMMEDIATE"));
        f.exec(QStringLiteral("INSERT INTO sync_meta (clave, valor) VALUES ('k', 'v')"));
        for (const QString& sufijo : c.sufijos) {
            ASSERT_TRUE(QFile::exists(path() + sufijo)) << sufijo.toStdString();
            EXPECT_EQ(modo(path() + sufijo) & 077, 0) << sufijo.toStdString();
        }
        f.exec(QStringLiteral("ROLLBACK"));
        f.select(QStringLiteral("PRAGMA journal_mode = DELETE"));
    }
}

}  // namespace
}  // namespace offline_test

#endif
