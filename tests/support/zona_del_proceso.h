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

// Zones as the process's C library reads TZ. Windows' reads its own form only ("ART3": a name of three letters and the
// hours west of UTC, no daylight saving; a daylight name after it takes the US rules), never the POSIX one.
#ifdef _WIN32
inline constexpr const char* kZonaArgentina = "ART3";
inline constexpr const char* kDosZonas[] = {"ART3", "JST-9"};
inline constexpr const char* kZonaMasCinco = "PKT-5";
#else
inline constexpr const char* kZonaArgentina = "<-03>3";
inline constexpr const char* kDosZonas[] = {"<-03>3", "<+09>-9"};
inline constexpr const char* kZonaMasCinco = "<+05>-5";
#endif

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
