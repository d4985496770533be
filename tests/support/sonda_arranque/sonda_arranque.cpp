// A probe preloaded (LD_PRELOAD) into a program under test: it waits for the first frame of one page on screen
// and writes what the process looks like at that moment, then ends the process. Only QtCore: it adds nothing
// to what the program loads by itself. Read by the start-up tests and the start-up benchmark.
//
// MORVANTEL_SONDA_INFORME  the JSON file written at that frame:
//   "pagina": the page awaited, "pinturas": the passes that painted the page up to that frame, that one included,
//   "cuadroNs": steady clock (CLOCK_MONOTONIC) in ns once the frame has been painted and flushed,
//   "aplicacionNs": the same clock when the QCoreApplication was created,
//   "rssKb": resident memory then, "bibliotecas": the shared libraries mapped then.
// MORVANTEL_SONDA_PAGINA   the object name of the page (a widget) whose first frame on screen is awaited.
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QVariant>

#include <chrono>
#include <cstdlib>

namespace {

qint64 ahoraNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

qint64 rssKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& linea : status.readAll().split('\n'))
        if (linea.startsWith("VmRSS:")) return linea.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

QJsonArray bibliotecas() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return {};
    QSet<QString> vistas;
    QJsonArray lista;
    for (const QByteArray& linea : maps.readAll().split('\n')) {
        const qsizetype barra = linea.indexOf('/');
        if (barra < 0) continue;
        const QString ruta = QString::fromUtf8(linea.mid(barra));
        if (!ruta.contains(QLatin1String(".so")) || vistas.contains(ruta)) continue;
        vistas.insert(ruta);
        lista.append(ruta);
    }
    return lista;
}

// A pass is the paint events of one turn of the event loop that reach the page or a widget inside it (a page
// covered by its children gets none of its own); a high-priority event posted at its first paint marks its end.
class Sonda : public QObject {
public:
    Sonda() : m_pagina(qEnvironmentVariable("MORVANTEL_SONDA_PAGINA")), m_aplicacionNs(ahoraNs()) {}

    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::Paint && !m_listo && enLaPagina(objeto)) {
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
        informe[QStringLiteral("aplicacionNs")] = QString::number(m_aplicacionNs);
        informe[QStringLiteral("pagina")] = m_pagina;
        informe[QStringLiteral("pinturas")] = m_pasadas;
        informe[QStringLiteral("rssKb")] = rssKb();
        informe[QStringLiteral("bibliotecas")] = bibliotecas();
        QFile archivo(qEnvironmentVariable("MORVANTEL_SONDA_INFORME"));
        if (archivo.open(QIODevice::WriteOnly | QIODevice::Truncate)) archivo.write(QJsonDocument(informe).toJson());
        archivo.close();
        // What the program does after its first frame is not measured.
        std::_Exit(0);
    }

private:
    bool enLaPagina(const QObject* objeto) const {
        for (; objeto && objeto->isWidgetType(); objeto = objeto->parent())
            if (objeto->objectName() == m_pagina) return true;
        return false;
    }

    QString m_pagina;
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
