#pragma once
// What the detail of a customer and the detail of a supplier share: a plain page with its title bar and the
// edit action, one scrolling column with the record's data, an optional block of the page's own (the
// customer's totals), the current account ("Saldo: ", the movements, "Registrar pago") and the history (sales or
// purchases). Each block loads and fails on its own. The page keeps no data of its own: everything comes from
// the providers of its area, keyed by the id, and it shows again what they hold after each reload.
//
// A second payment cannot start while the first is under way: "Registrar pago" is disabled from the moment the
// request leaves until it ends. On success only the account is read again (the subclass's request invalidates
// it) and "Pago registrado" is shown. A failure that leaves unknown whether the payment was taken (no answer, or
// an answer that could not be read) reads the account again too and says "No sabemos si el pago quedó
// registrado: revisá el saldo antes de intentar de nuevo."; a refusal says "No se pudo registrar: " and the
// message. Signed out, the page gives way to the sign-in page.
//
// The page keeps the person's action of a payment (core/network/id_de_accion.h): the payment whose outcome is
// unknown keeps its id until the page has shown the account read again after it, so that its retry is not taken
// twice; a payment after that is a new payment with a new id, whatever its values. When that read fails too, the
// id stays (the next payment of the same values is still the retry) and the page says kSaldoIlegible.
#include "core/formato/paginated_response.h"
#include "core/network/id_de_accion.h"
#include "core/network/validation_errors.h"
#include "core/theme/app_theme.h"
#include "models/cuenta_corriente_movimiento_model.h"
#include "screens/comun/pagina_de_detalle.h"
#include "screens/comun/pago_cta_cte_dialog.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

class QPushButton;
class QToolButton;
class QVBoxLayout;

class DetalleConCuenta : public PaginaDeDetalle {
    Q_OBJECT
public:
    // The texts that tell the two pages apart.
    struct Textos {
        QString titulo;            // "Detalle del cliente"
        QString historial;         // "Historial de ventas"
        QString sinHistorial;      // "Todavía no tiene ventas."
        QString errorDeHistorial;  // "Error al cargar ventas: "
    };
    // The account as the block shows it (a supplier's has no limit).
    struct Cuenta {
        qint64 saldo = 0;
        std::optional<qint64> limite;
        QList<CuentaCorrienteMovimientoModel> movimientos;
    };

    QToolButton* accionEditar() const { return m_accionEditar; }
    QPushButton* botonRegistrarPago() const { return m_registrarPago; }
    static inline const QString kSaldoIlegible =
        QStringLiteral("No se pudo leer el saldo: si registrás el mismo pago de nuevo, no se cuenta dos veces.");

    // The balance owed as the account last loaded it; 0 before it loads.
    qint64 saldoAdeudado() const { return m_saldo; }

    // The colour of the balance: the success role at 0 or less; above it, the warning role, or the error role
    // once the balance is above the limit.
    static AppTheme::Rol rolDeSaldo(qint64 saldo, std::optional<qint64> limite);

    // The edit action: the record's form over the loaded record; nothing before it loads.
    virtual void editar() = 0;
    // "Registrar pago": the dialog over the balance owed, then the request.
    void registrarPago();

protected:
    DetalleConCuenta(Textos textos, QWidget* parent);

    // The page's permissions, as the signed-in user has them.
    void setPermisos(bool editar, bool pagar);

    // The record's block: the name (and "Inactivo" when it is not active), then one line per (text, name).
    void renderDatos(const QString& nombre, bool activo, const QList<QPair<QString, QString>>& lineas);
    // The slot between the data and the account, for a block of the page's own (replaced whole).
    void reemplazarPropio(QWidget* bloque);

    template <typename M>
    void renderCuentaDe(const AsyncValue<M>& v, std::function<Cuenta(const M&)> comoCuenta);
    template <typename M>
    void renderHistorialDe(const AsyncValue<PaginatedResponse<M>>& v, std::function<QWidget*(const M&)> fila);

    // The request of a payment as the person's `accion`; it must not refer to the page (it runs to its end if the
    // page closes) and it invalidates the account when it succeeds or may have succeeded (esEscrituraIncierta).
    virtual QCoro::Task<void> pedidoDePago(IdDeAccion accion, const PagoCtaCte& pago) = 0;

private:
    QWidget* construirColumna();
    QWidget* construirEncabezadoDeCuenta();
    void actualizarAcciones();
    void enviarPago(const PagoCtaCte& pago);
    void mostrarCuenta(const Cuenta& cuenta);
    // The account's load ended: read, or failed (`leida` false).
    void cuentaMostrada(bool leida);
    void mostrarBloque(QWidget*& ranura, QWidget* nuevo);
    void mostrarHistorial(const QList<QWidget*>& filas);

    Textos m_textos;
    qint64 m_saldo = 0;
    bool m_puedeEditar = false;
    bool m_puedePagar = false;
    AccionEnPagina m_pago;

    QToolButton* m_accionEditar;
    QPushButton* m_registrarPago;
    QVBoxLayout* m_columna;
    QWidget* m_datos;
    QWidget* m_propio;
    QWidget* m_cuenta;
    QWidget* m_historial;
};

template <typename M>
void DetalleConCuenta::renderCuentaDe(const AsyncValue<M>& v, std::function<Cuenta(const M&)> comoCuenta) {
    const M* valor = v.valueOrNull();
    m_saldo = valor ? comoCuenta(*valor).saldo : 0;
    if (v.hasError())
        mostrarBloque(m_cuenta, bloqueConError(QStringLiteral("Error al cargar cuenta corriente: ") +
                                                   mensajeDeExcepcion(v.error()),
                                               "errorCuenta"));
    else if (valor)
        mostrarCuenta(comoCuenta(*valor));
    else
        mostrarBloque(m_cuenta, bloqueCargando("cargandoCuenta"));
    if (!v.isLoading()) cuentaMostrada(!v.hasError());
}

template <typename M>
void DetalleConCuenta::renderHistorialDe(const AsyncValue<PaginatedResponse<M>>& v,
                                         std::function<QWidget*(const M&)> fila) {
    if (v.hasError()) {
        mostrarBloque(m_historial,
                      bloqueConError(m_textos.errorDeHistorial + mensajeDeExcepcion(v.error()), "errorHistorial"));
    } else if (const PaginatedResponse<M>* pagina = v.valueOrNull()) {
        QList<QWidget*> filas;
        for (const M& m : pagina->data()) filas << fila(m);
        mostrarHistorial(filas);
    } else {
        mostrarBloque(m_historial, bloqueCargando("cargandoHistorial"));
    }
}
