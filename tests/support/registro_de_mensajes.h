#pragma once
// Captures the Qt log (qDebug, qWarning...) while it lives, so a test can read what was written.
#include <QList>
#include <QString>
#include <QtGlobal>

#include <utility>

namespace testing_support {

class RegistroDeMensajes {
public:
    RegistroDeMensajes() : m_anterior(qInstallMessageHandler(&RegistroDeMensajes::anotar)) { actual() = this; }
    ~RegistroDeMensajes() {
        qInstallMessageHandler(m_anterior);
        actual() = nullptr;
    }
    RegistroDeMensajes(const RegistroDeMensajes&) = delete;
    RegistroDeMensajes& operator=(const RegistroDeMensajes&) = delete;

    // Every line in order, with its level.
    QList<std::pair<QtMsgType, QString>> mensajes;

private:
    static RegistroDeMensajes*& actual() {
        static RegistroDeMensajes* registro = nullptr;
        return registro;
    }
    static void anotar(QtMsgType tipo, const QMessageLogContext&, const QString& texto) {
        if (actual()) actual()->mensajes.append({tipo, texto});
    }

    QtMessageHandler m_anterior;
};

}  // namespace testing_support
