/*
 * Turns the codes a paired phone sends into cart items and keeps a log of the results.
 * alRecibirCodigo() looks a code up, adds the article found to the cart, and hands a line to
 * anotar(), which stores it, shows it and renders again. Lookups can overlap, so the log follows
 * the order of the answers, not of the scans.
 */
#include "screens/pos/pairing_dialog.h"

#include "controllers/cart_controller.h"
#include "core/navigation/guardia_de_tareas.h"
#include "core/theme/medidas.h"
#include "core/widgets/disposicion.h"
#include "providers/articulos_providers.h"
#include "sesion/auth_providers.h"

#include <QFrame>
#include <QListWidget>
#include <QVBoxLayout>

#include <optional>

PairingDialog::PairingDialog(QWidget* parent)
    : EmparejamientoDialog(
          {.nombre = "PairingDialog",
           .titulo = QStringLiteral("Emparejar celular"),
           .prefijoDeError = QStringLiteral("No pudimos iniciar el emparejamiento: "),
           .nombreDelError = "errorEmparejamiento",
           .textoEmparejado = QStringLiteral("Celular ya emparejado — escaneá y se agrega solo al carrito."),
           .esperaConSpinner = false,
           .varianteOtroCelular = "contorno",
           .textoBajoElQr = QStringLiteral("Queda emparejado para todo el día — no hace falta volver a escanear."),
           .accion = QStringLiteral("Listo"),
           .nombreDeLaAccion = "listo"},
          parent) {
    // m_vistaRegistro gets its value here and renderExtra() uses it, so this comes before the
    // first render().
    columna()->addWidget(construirVistaRegistro());
    render();
}

PairingDialog::~PairingDialog() = default;

// The register of what the phone sent, one line per entry.
QWidget* PairingDialog::construirVistaRegistro() {
    m_vistaRegistro = new QWidget(vista());
    auto* colReg = columnaSinMargenes(m_vistaRegistro);
    colReg->addSpacing(Espacio::m);
    auto* divisor = new QFrame(m_vistaRegistro);
    divisor->setProperty("divisor", true);
    colReg->addWidget(divisor);
    colReg->addSpacing(Espacio::m);
    m_lista = new QListWidget(m_vistaRegistro);
    m_lista->setObjectName(QStringLiteral("registro"));
    m_lista->setFixedHeight(120);
    m_lista->setFrameShape(QFrame::NoFrame);
    m_lista->setFocusPolicy(Qt::NoFocus);
    m_lista->setSelectionMode(QAbstractItemView::NoSelection);
    m_lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // one line per entry, cut at the end
    m_lista->setTextElideMode(Qt::ElideRight);
    colReg->addWidget(m_lista);
    return m_vistaRegistro;
}

// Hides the divider along with the list, so an empty log leaves no stray line under the rest.
void PairingDialog::renderExtra(bool conSesion) { m_vistaRegistro->setVisible(conSesion && !m_registro.isEmpty()); }

void PairingDialog::alRecibirCodigo(const QString& codigo) {
    if (cerrado()) return;
    // Each code on its own: its line and its addition come when its own answer does.
    guardia()->alTerminar(
        ref().read(articulosRepositoryProvider).buscarPorCodigo(codigo),
        [this, codigo](const std::optional<ProductoLookupResult>& r) {
            // Asked again because the dialog can close while the lookup runs; an answer after that
            // neither fills the cart nor touches the log.
            if (cerrado()) return;
            // Two outcomes share the "no encontrado" line: no product at all, and a product that
            // is not one of the business's own articles. The dereference of r->articulo below
            // relies on this test.
            if (r && r->esArticuloPropio()) {
                ref().read(cartProvider.notifier()).agregar(*r->articulo);
                anotar(QStringLiteral("✓ ") + r->articulo->descripcion);
            } else {
                anotar(QStringLiteral("✗ ") + codigo + QStringLiteral(" — no encontrado, cargalo primero"));
            }
        },
        [this, codigo] {
            if (!cerrado()) anotar(QStringLiteral("✗ ") + codigo + QStringLiteral(" — error al buscar"));
        });
}

void PairingDialog::anotar(const QString& linea) {
    // Text and widget both grow at the front, so row 0 of the list stays the first entry of
    // m_registro. The render() afterwards makes the log appear with its first line.
    m_registro.prepend(linea);
    m_lista->insertItem(0, linea);
    render();
}

// Empties both copies of the log together; the view itself hides at the next render, when
// renderExtra() finds m_registro empty.
void PairingDialog::alOlvidarSesion() {
    m_registro.clear();
    m_lista->clear();
}
