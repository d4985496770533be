#pragma once
// What the Qt log gets while one of these lives (every level, or warnings and worse only). The previous
// handler is put back on destruction. One at a time; from the UI thread.
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace testing_support {

class RegistroCapturado {
public:
    enum class Nivel { todos, avisos };

    explicit RegistroCapturado(Nivel nivel = Nivel::todos) : m_nivel(nivel) {
        activo() = this;
        m_anterior = qInstallMessageHandler(&RegistroCapturado::capturar);
    }
    ~RegistroCapturado() {
        qInstallMessageHandler(m_anterior);
        activo() = nullptr;
    }
    RegistroCapturado(const RegistroCapturado&) = delete;
    RegistroCapturado& operator=(const RegistroCapturado&) = delete;

    const QStringList& lineas() const { return m_lineas; }
    // The level of each line, in the same order.
    const QList<QtMsgType>& niveles() const { return m_niveles; }
    bool contiene(const QString& texto) const {
        for (const QString& l : m_lineas)
            if (l.contains(texto)) return true;
        return false;
    }

private:
    static RegistroCapturado*& activo() {
        static RegistroCapturado* registro = nullptr;
        return registro;
    }
    static void capturar(QtMsgType tipo, const QMessageLogContext&, const QString& mensaje) {
        RegistroCapturado* r = activo();
        if (!r) return;
        if (r->m_nivel == Nivel::avisos && (tipo == QtDebugMsg || tipo == QtInfoMsg)) return;
        r->m_lineas.append(mensaje);
        r->m_niveles.append(tipo);
    }

    Nivel m_nivel;
    QtMessageHandler m_anterior = nullptr;
    QStringList m_lineas;
    QList<QtMsgType> m_niveles;
};

}  // namespace testing_support
