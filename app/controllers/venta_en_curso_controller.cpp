/*
 * Holds the ids of the sale in progress and reacts to three sources wired in build(): the sale
 * controller, the cart and the session. A settled sale either clears everything quietly through
 * olvidar() or leaves the state for a retry. Cart and session changes go through descartar(),
 * which reports a Point order that would otherwise be lost. m_enRegistro bridges the two paths:
 * descartar() parks an order there while a registration is loading, and the sale listener collects
 * it once that registration settles.
 */
#include "controllers/venta_en_curso_controller.h"

#include "controllers/cart_controller.h"
#include "controllers/mensajes_controller.h"
#include "controllers/venta_controller.h"
#include "sesion/auth_controller.h"

#include <QDebug>
#include <QUuid>

#include <algorithm>
#include <utility>

namespace {

// The lines as the sale sees them: which articles and how many of each, in order.
bool mismasLineas(const QList<CartItem>& a, const QList<CartItem>& b) {
    // The four-iterator form also compares lengths, so an added or removed line counts as a
    // difference. Going from 2 to 3 units of an article differs too, while a change in its other
    // fields does not.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const CartItem& x, const CartItem& y) {
        return x.articulo.id == y.articulo.id && x.cantidad == y.cantidad;
    });
}

}  // namespace

std::optional<QString> VentaEnCurso::ordenDePoint() const {
    if (!mpOrderId || *mpOrderId == kSinPoint) return std::nullopt;
    return mpOrderId;
}

QString VentaEnCursoNotifier::avisoDeCobroDescartado(const QString& orden) {
    return QStringLiteral("Se descartó un cobro aprobado en Point que no quedó registrado en una venta: ") + orden;
}

VentaEnCurso VentaEnCursoNotifier::build(Ref& ref) {
    ref.listen(ventaControllerProvider, [this](const AsyncValue<std::optional<VentaModel>>& venta) {
        if (venta.isLoading()) return;
        // Taken out on success and failure alike, so an order parked for this registration can't
        // be reported by a later one.
        const std::optional<QString> enRegistro = std::exchange(m_enRegistro, std::nullopt);
        if (venta.hasError()) {
            if (enRegistro) avisar(*enRegistro);
            return;
        }
        if (!venta.hasValue() || !venta.value()) return;
        // The sale took the ids: they go without a word, and the cart with them.
        olvidar();
        // Emptying the cart changes its lines and so leads to descartar(), which finds no order
        // because the state is already cleared. In the reverse order a registered charge could be
        // announced as lost.
        vaciarCarrito();
    });
    ref.listen(cartProvider, [this](const QList<CartItem>& antes, const QList<CartItem>& ahora) {
        if (!mismasLineas(antes, ahora)) descartar();
    });

    const auto sesionDe = [](const AsyncValue<std::optional<UserModel>>& s) -> std::optional<Sesion> {
        const std::optional<UserModel>* usuario = s.valueOrNull();
        if (!usuario || !*usuario) return std::nullopt;
        return Sesion{(*usuario)->id, (*usuario)->tenantId};
    };
    m_sesion = sesionDe(ref.read(authControllerProvider));
    ref.listen(authControllerProvider, [this, sesionDe](const AsyncValue<std::optional<UserModel>>& s) {
        if (s.isLoading()) return;
        const std::optional<Sesion> nueva = sesionDe(s);
        // Only user id and tenant are compared, so a session update that keeps both leaves the
        // sale and the cart alone.
        if (nueva == m_sesion) return;
        m_sesion = nueva;
        // Signed out, or someone else's session: nothing of this sale reaches it.
        descartar();
        vaciarCarrito();
    });
    return {};
}

QString VentaEnCursoNotifier::ventaIdParaCobrar() {
    if (state().ventaId) return *state().ventaId;
    VentaEnCurso v = state();
    v.ventaId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Stored before it is returned, so a second call, such as a retry, gets the same id.
    setState(v);
    return *v.ventaId;
}

void VentaEnCursoNotifier::guardarMpOrderId(const QString& mpOrderId) {
    VentaEnCurso v = state();
    v.mpOrderId = mpOrderId;
    setState(std::move(v));
}

void VentaEnCursoNotifier::marcarCobroIncierto(const QString& terminal) {
    // An unset optional equals no string, so the first mark gets through; repeating the same
    // terminal sets no state.
    if (state().cobroIncierto == terminal) return;
    VentaEnCurso v = state();
    v.cobroIncierto = terminal;
    setState(std::move(v));
}

void VentaEnCursoNotifier::aclararCobroIncierto() {
    if (!state().cobroIncierto) return;
    VentaEnCurso v = state();
    v.cobroIncierto.reset();
    setState(std::move(v));
}

void VentaEnCursoNotifier::descartar() {
    // Copied before olvidar() clears the state it comes from.
    const std::optional<QString> orden = state().ordenDePoint();
    olvidar();
    if (!orden) return;
    // A registration in flight carries the order: it is said only if that registration fails.
    if (ref().read(ventaControllerProvider).isLoading())
        m_enRegistro = orden;
    else
        avisar(*orden);
}

void VentaEnCursoNotifier::olvidar() {
    if (state() != VentaEnCurso{}) setState({});
}

void VentaEnCursoNotifier::vaciarCarrito() {
    CartNotifier& carrito = ref().read(cartProvider.notifier());
    if (!carrito.state().isEmpty()) carrito.vaciar();
}

void VentaEnCursoNotifier::avisar(const QString& orden) {
    const QString texto = avisoDeCobroDescartado(orden);
    qWarning().noquote() << QStringLiteral("VentaEnCurso: ") + texto;
    ref().read(mensajesProvider.notifier()).mostrar(texto);
}
