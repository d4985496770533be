#pragma once
// In-window dialogs: a card over a dimmed backdrop, shown above the pages of the window and awaited for
// its result. Never a QDialog::exec() and never a nested event loop.
//
//   auto* card = new DialogCard;
//   card->setTitle("¿Generar un pedido nuevo?");
//   card->addAction("Volver", false);
//   card->addAction("Generar", true);
//   const auto r = co_await DialogHost::of(this)->mostrar(card);   // std::optional<QVariant>
#include "core/async/resultado_pendiente.h"
#include "core/widgets/overlay_layer.h"

#include <QCoro/QCoroTask>
#include <QFrame>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class DialogHost;

// The white card of a dialog (corner radius 20). Fill body() or subclass it; close it with cerrar().
class DialogCard : public QFrame {
    Q_OBJECT
public:
    explicit DialogCard(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    QLabel* titleLabel() const { return m_titulo; }
    // Content area, between the title and the actions.
    QVBoxLayout* body() const { return m_cuerpo; }
    // A text button at the end of the actions row that closes the dialog answering `result`.
    QPushButton* addAction(const QString& text, std::optional<QVariant> result = std::nullopt);
    // A text button that runs `onPressed` and leaves the dialog open (it may close it itself).
    QPushButton* addAction(const QString& text, std::function<void()> onPressed);

    // Whether Escape and a click on the backdrop close the dialog with no result (default true).
    void setDismissible(bool dismissible) { m_descartable = dismissible; }
    bool isDismissible() const { return m_descartable; }

    // Closes the dialog answering `result` (none by default). Does nothing when it is not shown.
    void cerrar(std::optional<QVariant> result = std::nullopt);
    // Closes the dialog whose card holds `inside`.
    static void cerrarDesde(QWidget* inside, std::optional<QVariant> result = std::nullopt);
    // False once it was closed (it may still exist until deleted); a card that was never shown in a host
    // counts as open.
    bool abierta() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QLabel* m_titulo;
    QVBoxLayout* m_cuerpo;
    QHBoxLayout* m_acciones;
    bool m_descartable = true;
};

// The layer of the window that shows the dialogs, one above the other; only the newest takes input.
class DialogHost : public OverlayLayer {
    Q_OBJECT
public:
    using Result = std::optional<QVariant>;

    explicit DialogHost(QWidget* parent = nullptr);
    ~DialogHost() override;

    // Shows `card` (taking ownership) and resolves when it closes, with its result or none.
    QCoro::Task<Result> mostrar(DialogCard* card);
    template <typename T>
    QCoro::Task<std::optional<T>> mostrarPara(DialogCard* card);
    // Shows `card` over the window that holds `desde`, moves the focus into `foco` (may be null), and gives the card's
    // answer as a T (none when cancelled, dismissed, or when there is no window to show it in: the card is deleted).
    template <typename T>
    static QCoro::Task<std::optional<T>> mostrarConFoco(QWidget* desde, DialogCard* card, QWidget* foco);

    // Closes `card` with `result`; false when it is not shown here.
    bool cerrar(DialogCard* card, Result result = std::nullopt);
    // Closes every dialog with no result.
    void cerrarTodos();
    // Whether `card` is shown here and not closed yet.
    bool muestra(const DialogCard* card) const;

    int abiertos() const { return int(m_entradas.size()); }
    DialogCard* superior() const;

    // Serves `raiz` and every widget under it (the window's shell hands it the shell): of() finds it from them.
    void servirA(QWidget* raiz);
    // The dialog host of the window that holds `w` (nullptr when there is none).
    static DialogHost* of(const QWidget* w);

protected:
    QWidget* ambitoDeFoco() override;
    void resizeEvent(QResizeEvent*) override;

private:
    class Fondo;
    struct Entrada {
        Fondo* fondo;
        DialogCard* card;
        QPointer<QWidget> focoAnterior;
        ResultadoPendiente<Result> resultado;
    };

    ResultadoPendiente<Result> abrir(DialogCard* card);
    void quitar(size_t indice, const Result& result);

    std::vector<Entrada> m_entradas;
};

template <typename T>
QCoro::Task<std::optional<T>> DialogHost::mostrarPara(DialogCard* card) {
    const Result r = co_await mostrar(card);
    if (!r || !r->template canConvert<T>()) co_return std::nullopt;
    co_return r->template value<T>();
}

template <typename T>
QCoro::Task<std::optional<T>> DialogHost::mostrarConFoco(QWidget* desde, DialogCard* card, QWidget* foco) {
    DialogHost* host = of(desde);
    if (!host) {
        delete card;
        co_return std::nullopt;
    }
    // A local, not awaited where made: the card is shown once this returns, and takes the focus before the await.
    auto resultado = host->mostrarPara<T>(card);
    if (foco) foco->setFocus(Qt::OtherFocusReason);
    co_return co_await std::move(resultado);
}
