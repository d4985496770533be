#include "screens/compras/compra_form_screen.h"

#include "core/formato/dinero.h"
#include "core/navigation/app_navigator.h"
#include "core/navigation/tras_escribir.h"
#include "core/network/validation_errors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/interruptor.h"
#include "core/widgets/primary_button.h"
#include "providers/compras_providers.h"
#include "providers/proveedores_providers.h"
#include "screens/marco/app_scaffold.h"
#include "screens/comun/articulo_search_field.h"
#include "screens/comun/forma_pago_selector.h"
#include "screens/comun/lista_de_lineas.h"
#include "screens/comun/textos_compartidos.h"
#include "screens/compras/compra_item_dialog.h"
#include "screens/compras/proveedor_selector_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kAltoBotonRegistrar = 56;

class BotonRegistrar : public PrimaryButton {
public:
    using PrimaryButton::PrimaryButton;
    QSize sizeHint() const override { return {PrimaryButton::sizeHint().width(), kAltoBotonRegistrar}; }
    QSize minimumSizeHint() const override { return {PrimaryButton::minimumSizeHint().width(), kAltoBotonRegistrar}; }
};

// "3 x $10.00".
QString detalleDeLineaDeCompra(const CompraItemDraft& l) {
    return QString::number(l.cantidad) + QStringLiteral(" x $") + montoPlano(l.precioUnitario);
}

}  // namespace

CompraFormScreen::CompraFormScreen(QWidget* parent) : Screen(parent) {
    setObjectName(QStringLiteral("CompraFormScreen"));
    auto* marco = new AppScaffold(this, QStringLiteral("Nueva compra"));
    auto* cuerpo = new QWidget;
    auto* col = new QVBoxLayout(cuerpo);
    col->setContentsMargins(Espacio::l, Espacio::l, Espacio::l, Espacio::l);
    col->setSpacing(Espacio::m);

    m_campoProveedor = new ProveedorSelectorField(std::nullopt, [this](const ProveedorModel& p) { elegirProveedor(p); }, cuerpo);
    col->addWidget(m_campoProveedor);
    m_factura = new AppTextField(QStringLiteral("Número de factura (opcional)"), cuerpo);
    m_factura->setObjectName(QStringLiteral("numeroFactura"));
    col->addWidget(m_factura);
    m_busqueda = new ArticuloSearchField([this](const ArticuloModel& a) { agregarArticulo(a); }, false, nullptr, cuerpo);
    col->addWidget(m_busqueda);
    m_listaDeLineas = new ListaDeLineas([this](int i) { editarLinea(i); }, [this](int i) { quitarLinea(i); }, cuerpo);
    col->addWidget(m_listaDeLineas, 1);
    col->addWidget(construirPie(cuerpo));
    marco->setCuerpo(cuerpo);

    connect(this, &Screen::ocupadoChanged, m_registrar, &PrimaryButton::setBusy);
    renderLineas();
}

// The divider, the total, the payment method, the cost switch and the button.
QWidget* CompraFormScreen::construirPie(QWidget* padre) {
    auto* pie = new QWidget(padre);
    auto* col = new QVBoxLayout(pie);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(Espacio::m);
    col->addWidget(divisorDeFilas(pie));
    auto* filaTotal = new QHBoxLayout;
    filaTotal->addWidget(etiquetaDeTema(QStringLiteral("Total"), AppFonts::estilo(Texto::subtitulo),
                                        AppTheme::Rol::textoPrincipal, pie, "etiquetaTotal"),
                         1);
    m_total = etiquetaDeTema({}, AppFonts::estilo(Texto::subtitulo), AppTheme::Rol::textoPrincipal, pie, "total");
    filaTotal->addWidget(m_total);
    col->addLayout(filaTotal);

    m_pago = new FormaPagoSelector(
        m_formaPago,
        [this](const QString& codigo) {
            m_formaPago = codigo;
            m_pago->setValor(codigo);
        },
        kFormasDePago, false, pie);
    col->addWidget(m_pago);

    auto* filaCosto = new QHBoxLayout;
    filaCosto->setSpacing(Espacio::m);
    auto* etiqueta = etiquetaDeTema(QStringLiteral("Actualizar costo de los artículos"), AppFonts::estilo(Texto::cuerpo),
                                    AppTheme::Rol::textoPrincipal, pie, "etiquetaActualizarCosto");
    filaCosto->addWidget(etiqueta, 1);
    m_interruptor = new Interruptor(pie);
    m_interruptor->setObjectName(QStringLiteral("actualizarCosto"));
    m_interruptor->setAccessibleName(etiqueta->text());
    m_interruptor->setChecked(m_actualizaCosto);
    connect(m_interruptor, &Interruptor::toggled, this, [this](bool activo) { m_actualizaCosto = activo; });
    filaCosto->addWidget(m_interruptor);
    col->addLayout(filaCosto);

    m_registrar = new BotonRegistrar(QStringLiteral("Registrar compra"), [this] { guardar(); }, false, pie);
    m_registrar->setObjectName(QStringLiteral("registrar"));
    m_registrar->setFixedHeight(kAltoBotonRegistrar);
    col->addWidget(m_registrar);
    return pie;
}

TotalDeMontos CompraFormScreen::total() const {
    TotalDeMontos suma;
    for (const CompraItemDraft& l : m_lineas.lineas()) suma.sumarLinea(l.precioUnitario, l.cantidad);
    return suma;
}

void CompraFormScreen::elegirProveedor(const ProveedorModel& proveedor) {
    m_proveedor = proveedor;
    m_campoProveedor->setProveedor(proveedor);
}

namespace {

// The line dialog: a new line starts at 1 and the article's cost; an edited one at its own figures.
auto dialogoDeCompra(Screen* pantalla) {
    return [pantalla](const CompraItemDraft& linea, bool nueva) {
        return CompraItemDialog::mostrar(pantalla, linea.articulo, nueva ? std::nullopt : std::optional(linea));
    };
}

}  // namespace

void CompraFormScreen::agregarArticulo(const ArticuloModel& articulo) {
    m_lineas.agregar(this, CompraItemDraft{articulo, 1, articulo.precioCosto}, dialogoDeCompra(this), [this] { renderLineas(); });
}

void CompraFormScreen::agregarLinea(const CompraItemDraft& linea) {
    m_lineas.confirmar(linea);
    renderLineas();
}

void CompraFormScreen::editarLinea(int indice) { m_lineas.editar(this, indice, dialogoDeCompra(this), [this] { renderLineas(); }); }

void CompraFormScreen::quitarLinea(int indice) {
    m_lineas.quitar(indice);
    renderLineas();
}

void CompraFormScreen::renderLineas() {
    QList<ListaDeLineas::Linea> lineas;
    for (const CompraItemDraft& l : m_lineas.lineas())
        lineas.push_back({l.articulo.id, l.articulo.descripcion, detalleDeLineaDeCompra(l), pesosPlano(importeDeLinea(l.precioUnitario, l.cantidad))});
    m_listaDeLineas->setLineas(lineas);
    m_total->setText(pesosPlano(total().valor()));
}

void CompraFormScreen::guardar() {
    if (ocupado()) return;
    if (!m_proveedor) {
        mostrarSnack(QStringLiteral("Elegí un proveedor"));
        return;
    }
    if (m_lineas.isEmpty()) {
        mostrarSnack(QStringLiteral("Agregá al menos un artículo"));
        return;
    }
    if (total().superaElMaximo()) {
        mostrarSnack(kTotalSuperaElMaximo);
        return;
    }
    // The repository is copied into the request, which runs to its end even if the form closes meanwhile.
    auto pedido = [](ComprasRepository repo, bool actualizaCosto, QString formaPago, QList<CompraItemDraft> items,
                     QString factura, QString proveedorId) -> QCoro::Task<CompraModel> {
        co_return co_await repo.crear(actualizaCosto, std::move(formaPago), std::move(items), std::move(factura),
                                      std::move(proveedorId));
    };
    alTerminar(trasEscribir(pedido(m_ref.read(comprasRepositoryProvider), m_actualizaCosto, m_formaPago, m_lineas.lineas(),
                                   m_factura->text().trimmed(), m_proveedor->id),
                            m_ref.container(),
                            [proveedorId = m_proveedor->id](ProviderContainer& c) {
                                c.invalidate(comprasListProvider);
                                recargarCuentaDeProveedor(c, proveedorId);
                            },
                            esEscrituraIncierta),
               [this, ocupacion = marcarOcupado()](const CompraModel&) {
                   if (AppNavigator* nav = navegador()) nav->remove(this);
               },
               [this](const std::exception_ptr& fallo) {
                   mostrarSnack(mensajeDeFalloDeRegistro(fallo, QStringLiteral("No se pudo guardar: "), QStringLiteral("la compra")));
               });
}
