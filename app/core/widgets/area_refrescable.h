#pragma once
// A scrolling area that refreshes its page: a drag down past the top, F5, or refrescar(). The spinner
// shows until the refresh task ends; a refresh asked for while one runs is dropped. The home page and
// every list with a pull gesture use it.
//
// The pull works also when the content is short (nothing to scroll) and when the drag starts on a
// control of the content: the area watches the presses and drags inside its viewport while it is shown.
// A drag that starts inside a scrolled view of the content (a list) pulls only while that view is at its top.
#include <QCoro/QCoroTask>
#include <QScrollArea>

#include <functional>
#include <utility>

class IndicadorDeRefresco;

// Awaits a page's reload for the spinner; its failure is shown by the page itself (its pane's error state), so it
// is neither raised nor logged here.
template <typename T>
QCoro::Task<void> esperarRecarga(QCoro::Task<T> recarga) {
    try {
        co_await std::move(recarga);
    } catch (...) {
    }
}

class AreaRefrescable : public QScrollArea {
    Q_OBJECT
public:
    using Accion = std::function<QCoro::Task<void>()>;
    explicit AreaRefrescable(Accion accion, QWidget* parent = nullptr);

    // The scrolled content (ownership taken).
    void setContenido(QWidget* contenido);

    void refrescar();
    bool refrescando() const { return m_refrescando; }

    // How far the indicator came down with the drag in progress (0 when none); the drag moves it at half
    // its speed, up to kTironMaximo. Released at kTironParaRefrescar or more, it refreshes.
    int tiron() const { return m_tiron; }
    static constexpr int kTironParaRefrescar = 64;
    static constexpr int kTironMaximo = 96;

    // The round indicator over the top of the area: it follows the pull, and spins while refreshing.
    QWidget* indicador() const;

signals:
    void refrescoTerminado();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    bool dentroDelArea(const QObject* objeto) const;
    bool enLoAlto(const QObject* objeto) const;
    void setTiron(int tiron);
    void terminarRefresco();
    void colocarIndicador();

    Accion m_accion;
    bool m_refrescando = false;
    bool m_presionado = false;
    qreal m_inicioY = 0;
    int m_tiron = 0;
    IndicadorDeRefresco* m_indicador;
};
