#include "controllers/venta_en_curso_controller.h"

#include "controllers/cart_controller.h"
#include "controllers/venta_controller.h"

#include <QUuid>

VentaEnCurso VentaEnCursoNotifier::build(Ref& ref) {
    ref.listen(ventaControllerProvider, [this](const AsyncValue<std::optional<VentaModel>>& venta) {
        if (venta.isLoading() || venta.hasError() || !venta.hasValue() || !venta.value()) return;
        // Emptying the cart forgets the ids.
        this->ref().read(cartProvider.notifier()).vaciar();
    });
    return {};
}

QString VentaEnCursoNotifier::ventaIdParaCobrar() {
    if (state().ventaId) return *state().ventaId;
    VentaEnCurso v = state();
    v.ventaId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    setState(v);
    return *v.ventaId;
}

void VentaEnCursoNotifier::guardarMpOrderId(const QString& mpOrderId) {
    VentaEnCurso v = state();
    v.mpOrderId = mpOrderId;
    setState(std::move(v));
}

void VentaEnCursoNotifier::olvidar() {
    if (state() != VentaEnCurso{}) setState({});
}
