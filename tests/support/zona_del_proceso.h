#pragma once
// The process's time zone for one scope, the pinned one (test_main.cpp) back at its end; and Argentina beside a
// zone on the other side of UTC, where midnight falls on another UTC day.
//
//   for (const char* zona : testing_support::kDosZonas) {
//       testing_support::ZonaDelProceso z(zona);
//       ...
//   }
#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace testing_support {

inline constexpr const char* kDosZonas[] = {"<-03>3", "<+09>-9"};

class ZonaDelProceso {
public:
    explicit ZonaDelProceso(const char* zona) : m_antes(qgetenv("TZ")) { poner(zona); }
    ~ZonaDelProceso() { poner(m_antes.constData()); }
    ZonaDelProceso(const ZonaDelProceso&) = delete;
    ZonaDelProceso& operator=(const ZonaDelProceso&) = delete;

private:
    static void poner(const char* zona) {
        qputenv("TZ", zona);
        tzset();
    }
    QByteArray m_antes;
};

}  // namespace testing_support
