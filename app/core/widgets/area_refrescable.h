#pragma once
// A scrolling area that refreshes its page: a drag down past the top, F5, or refrescar(). The spinner
// shows until the refresh task ends; a refresh asked for while one runs is dropped. The home page and
// every list with a pull gesture use it.
#include <QCoro/QCoroTask>
#include <QScrollArea>

#include <functional>

class AreaRefrescable : public QScrollArea {
    Q_OBJECT
public:
    using Accion = std::function<QCoro::Task<void>()>;
    explicit AreaRefrescable(Accion accion, QWidget* parent = nullptr);

    // The scrolled content (ownership taken).
    void setContenido(QWidget* contenido);

    void refrescar();
    bool refrescando() const { return m_refrescando; }

signals:
    void refrescoTerminado();

private:
    Accion m_accion;
    bool m_refrescando = false;
};
