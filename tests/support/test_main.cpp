// Common main of every test binary: a QApplication on the offscreen platform, a pinned time zone and the es_AR locale.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

#include <ctime>

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Argentina (UTC-3, no daylight saving) unless a run asks for another zone.
    QByteArray zona = qgetenv("MORVANTEL_TEST_TZ");
    if (zona.isEmpty()) zona = "<-03>3";
    qputenv("TZ", zona);
    tzset();
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
