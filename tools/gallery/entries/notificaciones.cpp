// The bell on the dark top bar, the notifications page and the low-stock report, with fixture notices.
#include "contenedor_de_entrada.h"
#include "core/widgets/disposicion.h"
#include "gallery.h"

#include "core/state/state.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "providers/notificaciones_providers.h"
#include "screens/comun/marco/notificaciones_boton.h"
#include "screens/notificaciones/notificaciones_screen.h"
#include "screens/notificaciones/stock_faltante_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

NotificacionModel aviso(const char* tipo, const char* nivel, const char* titulo, const char* detalle) {
    NotificacionModel n;
    n.tipo = QString::fromUtf8(tipo);
    n.nivel = QString::fromUtf8(nivel);
    n.titulo = QString::fromUtf8(titulo);
    n.detalle = QString::fromUtf8(detalle);
    return n;
}

NotificacionesModel avisosDeEjemplo() {
    return {14,
            {aviso("stock", "alerta", "3 productos sin stock",
                   "Alimento Balanceado Adulto 15 kg, Pipeta Antipulgas M y 1 más"),
             aviso("stock", "aviso", "5 productos en el stock mínimo", "Revisá el informe para reponer a tiempo"),
             aviso("point", "alerta", "2 cobros con tarjeta sin venta",
                   "Cobros aprobados en el Point que todavía no tienen su venta"),
             aviso("presupuesto", "aviso", "4 presupuestos por vencer", "Vencen en los próximos 3 días"),
             aviso("turnos", "aviso", "Recordatorio del sistema", "")}};
}

FaltanteModel faltante(const char* id, const char* descripcion, std::optional<QString> marca, qint64 stock,
                       qint64 minimo, qint64 faltan) {
    FaltanteModel f;
    f.id = QString::fromUtf8(id);
    f.descripcion = QString::fromUtf8(descripcion);
    f.marca = std::move(marca);
    f.stockActual = stock;
    f.stockMinimo = minimo;
    f.faltan = faltan;
    return f;
}

FaltantesModel informeDeEjemplo() {
    return {{faltante("a-1", "Alimento Balanceado Adulto 15 kg", QStringLiteral("Nutrican"), 0, 5, 5),
             faltante("a-2", "Pipeta Antipulgas Perro Mediano", QStringLiteral("Frontline"), 0, 10, 10),
             faltante("a-3", "Collar Isabelino Talle M", std::nullopt, 2, 6, 4),
             faltante("a-4", "Shampoo Dermatológico 250 ml", QStringLiteral("Osspret"), 4, 4, 0),
             faltante("a-5", "Vacuna Séxtuple Canina", QStringLiteral("Biogénesis Bagó"), 1, 12, 11)},
            2};
}

// A container of one control only: current while the control is built, so that each bell of the strip
// shows its own notices. A child of the window, so it outlives the page.
class ContenedorDeControl : public QObject {
public:
    ContenedorDeControl(QWidget* ventana, NotificacionesModel avisos)
        : QObject(ventana),
          m_contenedor({.retries = false}, gallery::ContenedorDeEntrada::conValoresComunes(
                                               {notificacionesProvider.overrideWithValue(std::move(avisos))})) {}

    NotificacionesBoton* campana() {
        ProviderContainer* anterior = ProviderContainer::setCurrent(&m_contenedor);
        auto* b = new NotificacionesBoton;
        ProviderContainer::setCurrent(anterior);
        return b;
    }

private:
    ProviderContainer m_contenedor;
};

}  // namespace

GALLERY_ENTRY("notificaciones-campana", ventana) {
    auto* pagina = new QWidget;
    auto* col = columnaSinMargenes(pagina);
    auto* franja = new QWidget(pagina);
    AppTheme::aplicarOscuro(franja);
    franja->setFixedHeight(72);
    auto* fila = new QHBoxLayout(franja);
    fila->setContentsMargins(24, 0, 24, 0);
    fila->setSpacing(12);
    NotificacionesModel urgente{120, avisosDeEjemplo().data};
    NotificacionesModel siete{7, {aviso("stock", "aviso", "7 productos en el stock mínimo", "")}};
    const std::pair<NotificacionesModel, const char*> casos[] = {
        {NotificacionesModel{}, "Sin avisos"}, {siete, "7 avisos"}, {urgente, "120 avisos, uno urgente"}};
    for (const auto& [avisos, texto] : casos) {
        fila->addWidget((new ContenedorDeControl(ventana, avisos))->campana());
        auto* leyenda = new QLabel(QString::fromUtf8(texto), franja);
        leyenda->setFont(AppFonts::font(14));
        AppTheme::aplicarRol(leyenda, AppTheme::Rol::textoSecundario);
        fila->addWidget(leyenda);
        fila->addSpacing(24);
    }
    fila->addStretch(1);
    col->addWidget(franja);
    col->addStretch(1);
    return pagina;
}

GALLERY_ENTRY("notificaciones-pagina", ventana) {
    new gallery::ContenedorDeEntrada(ventana, {notificacionesProvider.overrideWithValue(avisosDeEjemplo())});
    return new NotificacionesScreen();
}

GALLERY_ENTRY("notificaciones-vacia", ventana) {
    new gallery::ContenedorDeEntrada(ventana, {notificacionesProvider.overrideWithValue(NotificacionesModel{})});
    return new NotificacionesScreen();
}

GALLERY_ENTRY("notificaciones-informe", ventana) {
    new gallery::ContenedorDeEntrada(ventana, {faltantesProvider.overrideWithValue(informeDeEjemplo())});
    return new StockFaltanteScreen();
}

GALLERY_ENTRY("notificaciones-informe-vacio", ventana) {
    new gallery::ContenedorDeEntrada(ventana, {faltantesProvider.overrideWithValue(FaltantesModel{})});
    return new StockFaltanteScreen();
}

GALLERY_ENTRY("notificaciones-informe-error", ventana) {
    new gallery::ContenedorDeEntrada(
        ventana,
        {faltantesProvider.overrideWithValue(AsyncValue<FaltantesModel>::error(std::runtime_error("sin conexión")))});
    return new StockFaltanteScreen();
}
