#pragma once
// The ids of the sale being charged at the point of sale: the sale id sent with every attempt (so a retried
// registration is the same sale for the backend) and the Point order of a card already charged (so the
// terminal is never charged twice), and the terminal of a charge that may still be open there (its start got
// no answer, or its cancel could not be confirmed), so that the next "Cobrar" first looks for that charge rather
// than start a second one. They belong to the cart as it was when they were made, and live beside it for the
// application's life: leaving the point of sale after an approved charge and a failed registration and coming
// back to the same cart goes on with the same sale.
//
// They are forgotten, also while the point of sale is closed:
// - when a sale registers (online or kept offline); the cart is emptied too;
// - when the cart's lines change (a line added, removed or its quantity changed);
// - when the session ends or passes to another user or business; the cart is emptied too.
// Forgetting an approved Point order that no sale registered is never silent: a snack bar says so with the
// order id and a log line records it. One forgotten while a registration is in flight is said only if that
// registration fails (the order went with it).
#include "core/state/state.h"

#include <QString>

#include <optional>

struct VentaEnCurso {
    // What the Point dialog answers when the cashier registers the sale without the terminal.
    static inline const QString kSinPoint = QStringLiteral("manual");

    std::optional<QString> ventaId;        // a random UUID (version 4), made at the first checkout
    std::optional<QString> mpOrderId;      // an approved payment intent's id, or kSinPoint
    std::optional<QString> cobroIncierto;  // the terminal of the last charge, while it may still be open

    // The approved payment intent; none without one or for kSinPoint.
    std::optional<QString> ordenDePoint() const;

    bool operator==(const VentaEnCurso&) const = default;
};

class VentaEnCursoNotifier : public Notifier<VentaEnCurso> {
public:
    // "Se descartó un cobro aprobado en Point que no quedó registrado en una venta: <order>".
    static QString avisoDeCobroDescartado(const QString& orden);

    // Nothing held; listens to the sale controller, the cart and the session for as long as it lives.
    VentaEnCurso build(Ref& ref) override;

    // The held sale id, made and kept first when there is none.
    QString ventaIdParaCobrar();
    void guardarMpOrderId(const QString& mpOrderId);
    // The last charge, on `terminal`, may still wait for the card there.
    void marcarCobroIncierto(const QString& terminal);
    // The last charge was found, or found not open: nothing to look for any more.
    void aclararCobroIncierto();

private:
    struct Sesion {
        QString usuario;
        std::optional<QString> negocio;
        bool operator==(const Sesion&) const = default;
    };
    // Forgets everything held; an approved order that no sale took is said and logged.
    void descartar();
    // Forgets everything held without a word.
    void olvidar();
    void vaciarCarrito();
    void avisar(const QString& orden);

    std::optional<Sesion> m_sesion;       // the signed-in user the ids are for
    std::optional<QString> m_enRegistro;  // an order forgotten while the registration that carries it runs
};

inline const auto ventaEnCursoProvider = NotifierProvider<VentaEnCursoNotifier>().named(QStringLiteral("ventaEnCurso"));
