// Runs the built quelvora in a throw-away copy of the runnable tree.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

#if defined(QUELVORA_PROGRAM)

#if defined(Q_OS_WIN)
// quelvora.exe finds the engine, the plug-ins and Qt on the run's PATH; data\ holds app.dll and the assets.
const QString kProgram = QStringLiteral("quelvora.exe");
const QString kInstalledApplication = QStringLiteral("data/app.dll");
#else
const QString kProgram = QStringLiteral("quelvora");
const QString kInstalledApplication = QStringLiteral("data/libapp.so");
#endif

// A copy of a folder's tree (a link on Windows is a shortcut file, which no program follows).
bool copyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    if (!QDir().mkpath(to)) return false;
    while (it.hasNext()) {
        const QString path = it.next();
        const QString copy = QDir(to).filePath(QDir(from).relativeFilePath(path));
        if (it.fileInfo().isDir() ? !QDir().mkpath(copy) : !QFile::copy(path, copy)) return false;
    }
    return true;
}

class HostTest : public ::testing::Test {
protected:
    // <tmp>/quelvora and <tmp>/data with the engine, the plug-ins and the assets of the build; the
    // application library only when asked.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        program = dir.filePath(kProgram);
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUELVORA_PROGRAM), program));
        QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
        const QDir data(QStringLiteral(MORVANTEL_TEST_DATA_DIR));
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("data"))));
#if defined(Q_OS_WIN)
        ASSERT_TRUE(copyTree(data.filePath(QStringLiteral("assets")), dir.filePath(QStringLiteral("data/assets"))));
#else
        for (const char* entry : {"libengine.so", "plugins", "assets"})
            ASSERT_TRUE(QFile::link(data.filePath(QString::fromLatin1(entry)),
                                    dir.filePath(QStringLiteral("data/") + QString::fromLatin1(entry))));
#endif
        reportPath = dir.filePath(QStringLiteral("report.json"));
    }

    void installApp() {
        ASSERT_TRUE(QFile::copy(QStringLiteral(ENGINE_FIXTURE_APP), dir.filePath(kInstalledApplication)));
    }

    int run(const QStringList& arguments, const QByteArray& mode = "close") {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
#if defined(Q_OS_WIN)
        // The Win32 host embeds the view in its native window: Qt's Windows platform, whatever this run's is.
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
#else
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
#endif
        env.insert(QStringLiteral("MORVANTEL_FIXTURE_REPORT"), reportPath);
        env.insert(QStringLiteral("MORVANTEL_FIXTURE_MODE"), QString::fromLatin1(mode));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(QDir::tempPath());  // paths come from the program's folder, not from here
        process.start(program, arguments);
        // A safety net against a hung program, not a speed check.
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "quelvora did not end";
            return -1;
        }
        errors = process.readAllStandardError();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    }

    QJsonObject report() const {
        QFile file(reportPath);
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    QTemporaryDir dir;
    QString program;
    QString reportPath;
    QByteArray errors;
};

TEST_F(HostTest, WithoutTheApplicationLibraryItEndsWithCodeOne) {
    EXPECT_EQ(run({}), 1);
    EXPECT_TRUE(errors.contains("application library not found")) << errors.constData();
}

TEST_F(HostTest, AFailingEntryPointOrStartUpEndsWithCodeOne) {
    installApp();
    EXPECT_EQ(run({}, "throw"), 1);
    EXPECT_EQ(run({}, "fail"), 1);
    EXPECT_TRUE(errors.contains("missing .env")) << errors.constData();
}

TEST_F(HostTest, ShowsTheWindowAtTheFirstFrameAndEndsWithZeroWhenItIsClosed) {
    installApp();
    const QStringList arguments{
        QStringLiteral("año"),       QStringLiteral("日本"), QStringLiteral("😀"),       QString(),
        QStringLiteral("-platform"), QStringLiteral("nada"), QStringLiteral("-reverse")};
    ASSERT_EQ(run(arguments), 0) << errors.constData();

    const QJsonObject r = report();
    QStringList received;
    for (const auto& a : r.value(QStringLiteral("args")).toArray()) received << a.toString();
    EXPECT_EQ(received, arguments);  // passed on whole; Qt took none of them
    EXPECT_FALSE(r.value(QStringLiteral("rightToLeft")).toBool());
    EXPECT_EQ(r.value(QStringLiteral("assetsFolder")).toString(),
              QDir(dir.filePath(QStringLiteral("data/assets"))).absolutePath());
    EXPECT_EQ(r.value(QStringLiteral("visibleAtStart")).toInt(), 0);

    const QJsonObject window = r.value(QStringLiteral("window")).toObject();
    EXPECT_EQ(window.value(QStringLiteral("title")).toString(), QStringLiteral("Morvantel"));
    EXPECT_EQ(window.value(QStringLiteral("x")).toInt(), 10);
    EXPECT_EQ(window.value(QStringLiteral("y")).toInt(), 10);
    EXPECT_EQ(window.value(QStringLiteral("width")).toInt(), 1280);
    EXPECT_EQ(window.value(QStringLiteral("height")).toInt(), 720);
#if defined(Q_OS_WIN)
    // The view is the frameless child that fills the native window's client area.
    EXPECT_TRUE(window.value(QStringLiteral("viewIsChild")).toBool());
    EXPECT_FALSE(window.value(QStringLiteral("viewHasFrame")).toBool());
    EXPECT_EQ(window.value(QStringLiteral("viewX")).toInt(), 0);
    EXPECT_EQ(window.value(QStringLiteral("viewY")).toInt(), 0);
    EXPECT_GT(window.value(QStringLiteral("clientWidth")).toInt(), 0);
    EXPECT_EQ(window.value(QStringLiteral("rootWidth")).toInt(), window.value(QStringLiteral("clientWidth")).toInt());
    EXPECT_EQ(window.value(QStringLiteral("rootHeight")).toInt(), window.value(QStringLiteral("clientHeight")).toInt());
    EXPECT_GT(window.value(QStringLiteral("iconWidth")).toInt(), 0);  // the application icon of the window class
#else
    EXPECT_EQ(window.value(QStringLiteral("rootWidth")).toInt(), 1280);
    EXPECT_EQ(window.value(QStringLiteral("rootHeight")).toInt(), 720);
    EXPECT_EQ(window.value(QStringLiteral("iconWidth")).toInt(), 512);  // the application icon
#endif

    QStringList plugins;
    for (const auto& p : r.value(QStringLiteral("plugins")).toArray()) plugins << p.toString();
    EXPECT_EQ(plugins, (QStringList{QStringLiteral("audio_player"), QStringLiteral("connectivity"),
                                    QStringLiteral("secure_store"), QStringLiteral("printing"),
                                    QStringLiteral("sqlite3"), QStringLiteral("url_launcher")}));
    EXPECT_EQ(r.value(QStringLiteral("channels")).toArray().size(), 5);  // the SQLite carrier has none
}

// The host's own message loop ends when its window is closed, never Qt's: the application's shutdown still runs,
// once, and lets a write in flight finish while the view still holds the application.
TEST_F(HostTest, AWriteInFlightWhenTheWindowIsClosedFinishesBeforeTheProgramEnds) {
    installApp();
    ASSERT_EQ(run({}, "close-writing"), 0) << errors.constData();
    const QJsonObject shutdown = report().value(QStringLiteral("shutdown")).toObject();
    EXPECT_TRUE(shutdown.value(QStringLiteral("answered")).toBool());
    EXPECT_TRUE(shutdown.value(QStringLiteral("rootInView")).toBool());
    EXPECT_EQ(shutdown.value(QStringLiteral("runs")).toInt(), 1);
}

#endif

}  // namespace
