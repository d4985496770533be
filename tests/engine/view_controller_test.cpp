/*
 * Checks how the engine starts an application: where a project looks for its files, how the
 * command line is decoded, and what a view controller does with the application library. The
 * controller tests work in a temporary data folder, into which a library is copied before the
 * controller is built. The fixture library leaves a JSON report at a path taken from the
 * environment, which is how a test learns what the entry point received. When start-up fails, the
 * controller is invalid and its errorString() says why.
 */
#include <engine/application.h>
#include <engine/assets.h>
#include <engine/engine.h>
#include <engine/project.h>
#include <engine/run_app.h>
#include <engine/view_controller.h>

#include "support/async_test.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A file that is missing or holds no JSON object gives an empty object, so a library that wrote no
// report shows up as failed comparisons.
QJsonObject readReport(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The application library's file name on this system.
#if defined(Q_OS_WIN)
const QString kApplicationLibrary = QStringLiteral("app.dll");
#else
const QString kApplicationLibrary = QStringLiteral("libapp.so");
#endif

TEST(ProjectTest, FoldersAreRelativeToTheExecutable) {
    // With no folder given, the data folder is "data" beside the executable, and the assets and
    // the library are found inside it.
    const engine::Project project;
    const QString data = QCoreApplication::applicationDirPath() + QStringLiteral("/data");
    EXPECT_EQ(project.dataFolder(), data);
    EXPECT_EQ(project.assetsFolder(), data + QStringLiteral("/assets"));
    EXPECT_EQ(project.applicationLibrary(), data + QLatin1Char('/') + kApplicationLibrary);

    // An absolute folder is taken as is, cleaned; a relative one lies beside the executable.
    const struct {
        const char* folder;
        QString expected;
    } cases[] = {
#if defined(Q_OS_WIN)
        {"C:/opt/x/../data", QStringLiteral("C:/opt/data")},
        {"C:\\opt\\x\\..\\data", QStringLiteral("C:/opt/data")},
#else
        {"/opt/x/../data", QStringLiteral("/opt/data")},
#endif
        {"x/../otros", QCoreApplication::applicationDirPath() + QStringLiteral("/otros")},
    };
    // The relative case shows both steps: "x/../otros" is cleaned to "otros" and then placed in
    // the executable's folder.
    for (const auto& c : cases)
        EXPECT_EQ(engine::Project(QString::fromLatin1(c.folder)).dataFolder(), c.expected) << c.folder;
}

TEST(CommandLineArgumentsTest, DropsTheProgramNameAndBlanksWhatCannotBeDecoded) {
    // The count passed below is 7, which leaves out the closing null. Without the program name six
    // entries remain; the two bytes that are not UTF-8 become an empty string and keep their
    // place, so later arguments would not shift.
    const char* argv[] = {"quelvora", "año", "日本", "😀", "", "-platform", "\xff\xfe", nullptr};
    EXPECT_EQ(engine::commandLineArguments(7, argv),
              (QStringList{QStringLiteral("año"), QStringLiteral("日本"), QStringLiteral("😀"), QString(),
                           QStringLiteral("-platform"), QString()}));
    EXPECT_TRUE(engine::commandLineArguments(1, argv).isEmpty());
}

class ViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(dataFolder());
        reportPath = dir.filePath(QStringLiteral("report.json"));
        // Set before any controller exists, because the library reads its environment when its
        // entry point runs.
        qputenv("MORVANTEL_FIXTURE_REPORT", reportPath.toLocal8Bit());
    }
    void TearDown() override {
        qunsetenv("MORVANTEL_FIXTURE_REPORT");
        // The environment belongs to the process, so a "throw" left behind would make the next
        // test's start-up fail too.
        qunsetenv("MORVANTEL_FIXTURE_MODE");
        testing_support::procesarEventos();
    }
    QString dataFolder() const { return dir.filePath(QStringLiteral("data")); }
    // A copy: a link on Windows is a shortcut file, which no loader follows.
    void installLibrary(const QString& library) {
        // QFile::copy does not overwrite an existing file, so a test can install one library only.
        // A failure here returns from this helper and is recorded against the test.
        ASSERT_TRUE(QFile::copy(library, QDir(dataFolder()).filePath(kApplicationLibrary)));
    }

    QTemporaryDir dir;
    QString reportPath;
};

TEST_F(ViewControllerTest, AMissingLibraryOrEntryPointLeavesNoEngineAndNoView) {
    {
        // The inner block ends this controller before a library is put in the folder, so the
        // second one starts afresh.
        const engine::ViewController controller(640, 480, engine::Project(dataFolder()));
        EXPECT_FALSE(controller.isValid());
        EXPECT_EQ(controller.engine(), nullptr);
        EXPECT_EQ(controller.view(), nullptr);
        EXPECT_TRUE(controller.errorString().contains(QStringLiteral("not found")));
    }
    // Any shared library without the entry point, such as a plug-in.
    installLibrary(QStringLiteral(MORVANTEL_TEST_PLUGINS_DIR "/" MORVANTEL_TEST_CARRIER_PLUGIN));
    const engine::ViewController controller(640, 480, engine::Project(dataFolder()));
    EXPECT_FALSE(controller.isValid());
    EXPECT_TRUE(controller.errorString().contains(QStringLiteral("morvantel_app_main")));
    // Checked while the invalid controller is still alive: a failed start must not leave its
    // engine as the current one.
    EXPECT_EQ(engine::Engine::current(), nullptr);
}

TEST_F(ViewControllerTest, TheEntryPointGetsTheArgumentsAsUtf8AndItsRootFillsTheView) {
    installLibrary(QStringLiteral(ENGINE_FIXTURE_APP));
    engine::Project project(dataFolder());
    // Chosen to break a careless conversion: accents, characters outside Latin-1, one outside the
    // 16-bit range, an empty string in the middle, and a switch that must not be swallowed.
    const QStringList arguments{QStringLiteral("año"), QStringLiteral("日本"), QStringLiteral("😀"), QString(),
                                QStringLiteral("--reverse")};
    project.setEntrypointArguments(arguments);
    const engine::ViewController controller(640, 480, project);
    ASSERT_TRUE(controller.isValid()) << controller.errorString().toStdString();
    ASSERT_NE(controller.view(), nullptr);
    EXPECT_EQ(controller.view()->size(), QSize(640, 480));
    EXPECT_EQ(engine::assetsFolder(), project.assetsFolder());

    const QJsonObject report = readReport(reportPath);
    QStringList received;
    for (const auto& a : report.value(QStringLiteral("args")).toArray()) received << a.toString();
    EXPECT_EQ(received, arguments);
    // The entry point receives a C-style array, so the null after the last argument matters as
    // much as the count.
    EXPECT_TRUE(report.value(QStringLiteral("argvTerminated")).toBool());
    EXPECT_EQ(report.value(QStringLiteral("assetsFolder")).toString(), project.assetsFolder());

    QWidget* root = engine::rootWidget();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->objectName(), QStringLiteral("fixtureRoot"));
    EXPECT_EQ(root->parentWidget(), controller.view());
}

TEST_F(ViewControllerTest, AFailingEntryPointMakesTheControllerInvalid) {
    installLibrary(QStringLiteral(ENGINE_FIXTURE_APP));
    // Must be set before the controller is built, since the constructor already runs the entry
    // point. The failure comes back as text in errorString() and does not escape as an exception.
    qputenv("MORVANTEL_FIXTURE_MODE", "throw");
    const engine::ViewController controller(640, 480, engine::Project(dataFolder()));
    EXPECT_FALSE(controller.isValid());
    EXPECT_TRUE(controller.errorString().contains(QStringLiteral("fixture start-up failed")));
}

}  // namespace
