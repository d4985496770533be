// A probe preloaded (LD_PRELOAD) into a program under test (on Windows, which preloads nothing, Qt loads it as the
// generic plug-in "sonda_arranque": cargador_windows.cpp): it waits for the first frame of one page on screen
// and writes what the process looks like at that moment, then ends the process. Only QtCore: it adds nothing
// to what the program loads by itself. Read by the start-up tests and the start-up benchmark.
//
// MORVANTEL_SONDA_INFORME  the JSON file written at that frame:
//   "pagina": the page awaited, "pinturas": the passes that painted the page up to that frame, that one included,
//   "cuadroNs": steady clock (CLOCK_MONOTONIC) in ns once the frame has been painted and flushed,
//   "aplicacionNs": the same clock when the QCoreApplication was created,
//   "cpuNs": the CPU time of the process (every thread, user and system) from its start up to then,
//   "rssKb": resident memory then, "bibliotecas": the shared libraries mapped then (on Windows: the modules
//   loaded then), "fuentes": the font files mapped then (the fonts that drew; on Windows, where a font added from
//   a file is copied into memory, none: there "familiasDeLaAplicacion", the families the program added from its
//   own files, and "familiaDeLaPagina", the family the page's font resolves to),
//   "geometrias": for each name of MORVANTEL_SONDA_GEOMETRIAS, [x, y, width, height] in its parent of the first
//   visible widget inside the page with that object name (missing when there is none).
// MORVANTEL_SONDA_PAGINA   the object name of the page (a widget) whose first frame on screen is awaited.
// MORVANTEL_SONDA_GEOMETRIAS  optional: object names, separated by commas.
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QStringList>
#include <QVariant>

#include <chrono>
#include <cstdlib>
#include <ctime>

#if defined(Q_OS_WIN)
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

#include <windows.h>

#include <tlhelp32.h>
#endif

namespace {

qint64 ahoraNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

qint64 cpuNs() {
    timespec t{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return -1;
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

qint64 rssKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& linea : status.readAll().split('\n'))
        if (linea.startsWith("VmRSS:")) return linea.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

#if defined(Q_OS_WIN)
// The modules loaded now whose path contains one of `marcas`, each once.
QJsonArray mapeados(const QStringList& marcas) {
    QJsonArray lista;
    const HANDLE foto = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, GetCurrentProcessId());
    if (foto == INVALID_HANDLE_VALUE) return lista;
    MODULEENTRY32W modulo{};
    modulo.dwSize = sizeof(modulo);
    for (bool hay = Module32FirstW(foto, &modulo); hay; hay = Module32NextW(foto, &modulo)) {
        const QString ruta = QDir::fromNativeSeparators(QString::fromWCharArray(modulo.szExePath));
        for (const QString& marca : marcas) {
            if (!ruta.contains(marca, Qt::CaseInsensitive)) continue;
            lista.append(ruta);
            break;
        }
    }
    CloseHandle(foto);
    return lista;
}

// Qt numbers the fonts a program adds from 0 on; a number removed since has no families.
QJsonArray familiasDeLaAplicacion() {
    QSet<QString> vistas;
    QJsonArray lista;
    for (int id = 0; id < 64; ++id)
        for (const QString& familia : QFontDatabase::applicationFontFamilies(id))
            if (!vistas.contains(familia)) {
                vistas.insert(familia);
                lista.append(familia);
            }
    return lista;
}
#else
// The files mapped now whose path contains one of `marcas`, each once.
QJsonArray mapeados(const QStringList& marcas) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return {};
    QSet<QString> vistas;
    QJsonArray lista;
    for (const QByteArray& linea : maps.readAll().split('\n')) {
        const qsizetype barra = linea.indexOf('/');
        if (barra < 0) continue;
        const QString ruta = QString::fromUtf8(linea.mid(barra));
        if (vistas.contains(ruta)) continue;
        for (const QString& marca : marcas) {
            if (!ruta.contains(marca, Qt::CaseInsensitive)) continue;
            vistas.insert(ruta);
            lista.append(ruta);
            break;
        }
    }
    return lista;
}
#endif

// A pass is the paint events of one turn of the event loop that reach the page or a widget inside it (a page
// covered by its children gets none of its own); a high-priority event posted at its first paint marks its end.
class Sonda : public QObject {
public:
    Sonda() : m_pagina(qEnvironmentVariable("MORVANTEL_SONDA_PAGINA")), m_aplicacionNs(ahoraNs()) {}

    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::Paint && !m_listo && enLaPagina(objeto)) {
            if (!m_paginaVista) m_paginaVista = pagina(objeto);
            if (!m_pasadaAbierta) {
                m_pasadaAbierta = true;
                ++m_pasadas;
                QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
            }
            // Painted while its window is shown: the frame is on screen once this pass has been flushed.
            if (objeto->property("visible").toBool()) m_listo = true;
        }
        return QObject::eventFilter(objeto, evento);
    }

protected:
    void customEvent(QEvent*) override {
        m_pasadaAbierta = false;
        if (!m_listo) return;
        QJsonObject informe;
        informe[QStringLiteral("cuadroNs")] = QString::number(ahoraNs());
        informe[QStringLiteral("cpuNs")] = QString::number(cpuNs());
        informe[QStringLiteral("aplicacionNs")] = QString::number(m_aplicacionNs);
        informe[QStringLiteral("pagina")] = m_pagina;
        informe[QStringLiteral("pinturas")] = m_pasadas;
        informe[QStringLiteral("rssKb")] = rssKb();
#if defined(Q_OS_WIN)
        informe[QStringLiteral("bibliotecas")] = mapeados({QStringLiteral(".dll")});
#else
        informe[QStringLiteral("bibliotecas")] = mapeados({QStringLiteral(".so")});
#endif
        informe[QStringLiteral("fuentes")] = mapeados({QStringLiteral(".ttf"), QStringLiteral(".otf")});
#if defined(Q_OS_WIN)
        informe[QStringLiteral("familiasDeLaAplicacion")] = familiasDeLaAplicacion();
        if (m_paginaVista)
            informe[QStringLiteral("familiaDeLaPagina")] =
                QFontInfo(m_paginaVista->property("font").value<QFont>()).family();
#endif
        informe[QStringLiteral("geometrias")] = geometrias();
        QFile archivo(qEnvironmentVariable("MORVANTEL_SONDA_INFORME"));
        if (archivo.open(QIODevice::WriteOnly | QIODevice::Truncate)) archivo.write(QJsonDocument(informe).toJson());
        archivo.close();
        // What the program does after its first frame is not measured.
        std::_Exit(0);
    }

private:
    QObject* pagina(QObject* objeto) const {
        for (; objeto && objeto->isWidgetType(); objeto = objeto->parent())
            if (objeto->objectName() == m_pagina) return objeto;
        return nullptr;
    }
    bool enLaPagina(QObject* objeto) const { return pagina(objeto) != nullptr; }

    QJsonObject geometrias() const {
        QJsonObject r;
        if (!m_paginaVista) return r;
        const QStringList nombres =
            qEnvironmentVariable("MORVANTEL_SONDA_GEOMETRIAS").split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString& nombre : nombres) {
            for (QObject* o : m_paginaVista->findChildren<QObject*>(nombre)) {
                if (!o->isWidgetType() || !o->property("visible").toBool()) continue;
                const QRect g = o->property("geometry").toRect();
                r[nombre] = QJsonArray{g.x(), g.y(), g.width(), g.height()};
                break;
            }
        }
        return r;
    }

    QString m_pagina;
    QPointer<QObject> m_paginaVista;
    qint64 m_aplicacionNs;
    int m_pasadas = 0;
    bool m_pasadaAbierta = false;
    bool m_listo = false;
};

void instalar() {
    if (qEnvironmentVariableIsEmpty("MORVANTEL_SONDA_INFORME")) return;
    QCoreApplication::instance()->installEventFilter(new Sonda);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(instalar)
