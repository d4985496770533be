/*
 * Shows the chosen supplier in a field and, on a tap, opens a dialog that searches suppliers. The
 * dialog keeps the suppliers found in m_resultados, in the order of the rows drawn, so a tapped
 * row's index finds its supplier. The choice travels from elegirIndice through the wrapper made in
 * elegir to the field's callback; the field's text changes only when setProveedor is called.
 */
#include "screens/compras/proveedor_selector_field.h"

#include "core/async/lanzar.h"
#include "core/navigation/screen.h"
#include "core/navigation/widget_abierto.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/campo_de_busqueda.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/material_icon.h"
#include "providers/base/plataforma_providers.h"
#include "providers/proveedores_providers.h"
#include "screens/comun/campo_de_eleccion.h"
#include "screens/comun/piezas_de_lista.h"

#include <QEvent>
#include <QFrame>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

// ------------------------------------------------------------------------------------------ the field

ProveedorSelectorField::ProveedorSelectorField(std::optional<ProveedorModel> proveedor, AlElegirProveedor alElegir,
                                               QWidget* parent)
    : QWidget(parent), m_alElegir(std::move(alElegir)) {
    setObjectName(QStringLiteral("ProveedorSelectorField"));
    auto* capa = columnaSinMargenes(this);
    auto* lupa = new QLabel;
    lupa->setObjectName(QStringLiteral("iconoBuscar"));
    // Drawn for the screen's pixel ratio, so that the icon stays sharp on dense displays.
    lupa->setPixmap(pixmapMaterial(QStringLiteral("search"), AppTheme::color(this, AppTheme::Color::textoSecundario),
                                   24, devicePixelRatioF()));
    AppTextField::Options opciones;
    opciones.label = QStringLiteral("Proveedor");
    opciones.trailing = lupa;
    m_campo = campoDeEleccion(std::move(opciones), "campoProveedor", this, [this] { elegir(); });
    capa->addWidget(m_campo);
    // Needs m_campo, so it comes last; with no supplier it puts the prompt in the field.
    setProveedor(std::move(proveedor));
}

// Does not call m_alElegir, so the callback itself can call this without going round in a loop.
void ProveedorSelectorField::setProveedor(std::optional<ProveedorModel> proveedor) {
    m_proveedor = std::move(proveedor);
    m_campo->setText(m_proveedor ? m_proveedor->nombre : QStringLiteral("Elegí un proveedor"));
    // Setting the text leaves the cursor at its end, and a name wider than the field would show
    // its tail; position 0 shows its beginning.
    m_campo->lineEdit()->setCursorPosition(0);
}

void ProveedorSelectorField::elegir() {
    DialogHost* host = DialogHost::of(this);
    // Without a dialog host around the field, a tap does nothing.
    if (!host) return;
    // The choice reaches the caller only while this field is still shown.
    auto alElegir = [campo = QPointer<ProveedorSelectorField>(this)](const ProveedorModel& p) {
        // The pointer turns null if the field is destroyed while the dialog is open, so it is
        // tested before anything is read through it.
        if (campo && widgetAbierto(campo) && campo->m_alElegir) campo->m_alElegir(p);
    };
    lanzar(host->mostrar(new ProveedorBuscadorDialog(std::move(alElegir))), QStringLiteral("ProveedorSelectorField"));
}

// ------------------------------------------------------------------------------------ the search dialog

namespace {

BuscadorDialog::Resultado resultadoDeProveedor(const ProveedorModel& p) { return {p.id, p.nombre, p.cuit}; }

}  // namespace

ProveedorBuscadorDialog::ProveedorBuscadorDialog(AlElegirProveedor alElegir, QWidget* parent)
    : BuscadorDialog({.objectName = QStringLiteral("ProveedorBuscadorDialog"),
                      .titulo = QStringLiteral("Elegir proveedor"),
                      .pista = QStringLiteral("Buscar por nombre..."),
                      .nombreCaja = "buscarProveedor",
                      .nombreLista = "listaProveedores",
                      .nombreFila = "proveedor",
                      .propiedadId = "proveedorId",
                      .nombreDetalle = "cuit"},
                     parent),
      m_alElegir(std::move(alElegir)) {
    // Carries no value, and m_alElegir is called from elegirIndice alone, so cancelling leaves the
    // caller's choice as it was.
    addAction(QStringLiteral("Cancelar"), std::optional<QVariant>())->setObjectName(QStringLiteral("cancelar"));
}

void ProveedorBuscadorDialog::buscar(const QString& texto) {
    auto pedido = [](ProveedoresRepository repo, QString t) -> QCoro::Task<PaginatedResponse<ProveedorModel>> {
        // The repository and the text are parameters taken by value, so they last as long as the
        // coroutine, beyond the return of buscar.
        co_return co_await repo.listar(std::move(t));
    };
    // resultadoDeProveedor makes the rows to draw, while the callback keeps the full models that
    // elegirIndice later hands out.
    buscarCon(pedido(ref().read(proveedoresRepositoryProvider), texto), &resultadoDeProveedor,
              [this](const QList<ProveedorModel>& proveedores) { m_resultados = proveedores; });
}

void ProveedorBuscadorDialog::mostrar(QList<ProveedorModel> resultados) {
    // Stored before the rows are shown, so that a row's index already points at its supplier.
    m_resultados = std::move(resultados);
    QList<Resultado> filas;
    for (const ProveedorModel& p : std::as_const(m_resultados)) filas << resultadoDeProveedor(p);
    mostrarResultados(filas);
}

void ProveedorBuscadorDialog::elegirIndice(int indice) {
    // With three results, indices 0 to 2 are taken and 3 is ignored.
    if (indice < 0 || indice >= m_resultados.size()) return;
    // A copy, not a reference: the callback may change or destroy the list it came from.
    const ProveedorModel elegido = m_resultados[indice];
    QPointer<ProveedorBuscadorDialog> yo(this);
    if (m_alElegir) m_alElegir(elegido);
    // The callback runs first and may bring the dialog down with it, so it is closed only if it
    // still exists.
    if (yo) cerrar();
}
