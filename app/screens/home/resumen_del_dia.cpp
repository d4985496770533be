#include "screens/home/resumen_del_dia.h"

#include "controllers/caja_controller.h"
#include "core/formato/dinero.h"
#include "core/formato/fechas.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/fila_envolvente.h"
#include "core/widgets/material_icon.h"
#include "core/widgets/tarjeta_de_estado.h"
#include "models/dosis_pendiente_model.h"
#include "providers/base/plataforma_providers.h"
#include "providers/notificaciones_providers.h"
#include "providers/ventas_providers.h"
#include "providers/veterinaria_providers.h"
#include "screens/comun/textos_compartidos.h"
#include "screens/secciones.h"
#include "sesion/usuario_actual.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

namespace {

using R = AppTheme::Rol;
using C = AppTheme::Color;

constexpr int kEntreBloques = 16;
constexpr int kEntreTarjetas = 12;
// The big figures of the day, larger than the type scale.
constexpr int kPixelesTotalDelDia = 40;
constexpr int kPixelesNuevaVenta = 26;
constexpr int kPixelesSaludoAncho = 30;

// "1 venta", "0 ventas", "3 ventas".
QString conCantidad(qint64 n, const QString& singular, const QString& plural) {
    return n == 1 ? QStringLiteral("1 ") + singular : QString::number(n) + QLatin1Char(' ') + plural;
}

// What a block shows of a value: the data (also kept while it refreshes), none while it loads or after a failure.
template <typename T>
const T* disponible(const AsyncValue<T>& v) {
    const auto ninguno = [] { return static_cast<const T*>(nullptr); };
    return v.when([](const T& x) { return &x; }, ninguno, ninguno);
}

// Whether a block shows a failed load: an error and nothing to show in its place.
template <typename T>
bool fallido(const AsyncValue<T>& v) {
    return v.when([](const T&) { return false; }, [] { return true; }, [] { return false; });
}

// The cash and sales blocks keep what an earlier read gave them through a failed one: the value held, also after
// an error; none while it loads for the first time.
template <typename T>
const T* retenido(const AsyncValue<T>& v) {
    return v.when([](const T& x) { return &x; }, [&v] { return v.valueOrNull(); },
                  [] { return static_cast<const T*>(nullptr); });
}

// A failed read with nothing held from an earlier one.
template <typename T>
bool sinLeer(const AsyncValue<T>& v) {
    return v.when([](const T&) { return false; }, [&v] { return !v.hasValue(); }, [] { return false; });
}

const QString kVacunasNoCargadas = QStringLiteral("No pudimos cargar las vacunas.");
const QString kCajaNoCargada = QStringLiteral("No pudimos cargar la caja.");
const QString kVentasNoCargadas = QStringLiteral("No pudimos cargar las ventas.");

// Fills the whole of `w` with a rounded block of `color`.
void pintarBloque(QPainter& p, const QWidget* w, C color, qreal radio) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(AppTheme::color(w, color));
    p.drawRoundedRect(QRectF(w->rect()), radio, radio);
}

// A Material glyph in a colour. The glyph's name and colour stay readable as the properties "icono" and
// "color".
class Icono : public QLabel {
public:
    Icono(int px, QWidget* parent) : QLabel(parent), m_px(px) {
        setObjectName(QStringLiteral("icono"));
        setFixedSize(px, px);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void mostrar(const QString& nombre, const QColor& color) {
        setProperty("icono", nombre);
        setProperty("color", color);
        setPixmap(pixmapMaterial(nombre, color, m_px, devicePixelRatioF()));
    }

private:
    int m_px;
};

// A surface that paints itself; with an action it can be tapped (and lights up under the pointer),
// without one it lets presses through to what is beneath.
class Tocable : public QAbstractButton {
public:
    Tocable(qreal radio, QWidget* parent) : QAbstractButton(parent), m_radio(radio) {
        // Unlike a button's fixed height: blocks in one row share its height.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_Hover);
        connect(this, &QAbstractButton::clicked, this, [this] {
            if (m_accion) m_accion();
        });
    }
    void setAccion(std::function<void()> accion) {
        m_accion = std::move(accion);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }
    bool tocable() const { return bool(m_accion); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        pintarResalte(p, C::titulo);
    }
    // The hover and pressed layer over the surface.
    void pintarResalte(QPainter& p, C tinte) {
        if (!m_accion || !(underMouse() || isDown() || hasFocus())) return;
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::color(this, tinte, isDown() ? 0.10 : 0.05));
        p.drawRoundedRect(QRectF(rect()), m_radio, m_radio);
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (!m_accion) {
            e->ignore();
            return;
        }
        QAbstractButton::mousePressEvent(e);
    }
    qreal radio() const { return m_radio; }

private:
    qreal m_radio;
    std::function<void()> m_accion;
};

// Icon, title and line of a status card or block.
class FilaDeEstado : public QWidget {
public:
    explicit FilaDeEstado(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* fila = filaSinMargenes(this, Espacio::m);
        m_icono = new Icono(26, this);
        fila->addWidget(m_icono, 0, Qt::AlignTop);
        auto* col = columnaSinMargenes(nullptr, Espacio::fino);
        m_titulo = etiquetaDeTema(QString(), AppFonts::estilo(Texto::destacadoFuerte), R::titulo, this, "titulo");
        m_linea = etiquetaDeTema(QString(), AppFonts::estilo(Texto::cuerpo), R::textoSecundario, this, "linea");
        for (QLabel* l : {m_titulo, m_linea}) {
            l->setWordWrap(true);
            col->addWidget(l);
        }
        col->addStretch(1);
        fila->addLayout(col, 1);
    }
    void mostrar(const QString& icono, C color, const QString& titulo, const QString& linea) {
        m_icono->mostrar(icono, AppTheme::color(this, color));
        m_titulo->setText(titulo);
        m_linea->setText(linea);
    }

private:
    Icono* m_icono;
    QLabel* m_titulo;
    QLabel* m_linea;
};

// A white status card with a 1-pixel border, in the accent at 45 % when one is given. The accent stays
// readable as the property "acento" (an invalid colour without one).
class Tarjeta : public Tocable {
public:
    explicit Tarjeta(QWidget* parent) : Tocable(16, parent) { setAcento(std::nullopt); }
    void setAcento(std::optional<C> acento) {
        m_acento = acento;
        setProperty("acento", acento ? AppTheme::color(this, *acento) : QColor());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        TarjetaDeEstado::pintar(p, this, {C::superficie},
                                m_acento ? AppTheme::Tono{*m_acento, 0.45} : AppTheme::Tono{C::borde}, radio());
        pintarResalte(p, C::titulo);
    }

private:
    std::optional<C> m_acento;
};

// A card holding one FilaDeEstado.
class TarjetaConFila : public Tarjeta {
public:
    TarjetaConFila(const char* nombre, QWidget* parent) : Tarjeta(parent) {
        setObjectName(QString::fromLatin1(nombre));
        auto* capa = new QVBoxLayout(this);
        capa->setContentsMargins(Espacio::l, Espacio::l, Espacio::l, Espacio::l);
        m_fila = new FilaDeEstado(this);
        capa->addWidget(m_fila);
    }

protected:
    FilaDeEstado* m_fila;
    WidgetRef m_ref{this};
};

// The cash register of this device: open or closed, and the cash in it.
class EstadoCaja : public TarjetaConFila {
public:
    explicit EstadoCaja(QWidget* parent) : TarjetaConFila("tarjetaCaja", parent) {
        setAccion([this] { abrir(this, AppSection::caja); });
        m_ref.watch(cajaControllerProvider, [this](const AsyncValue<std::optional<CajaModel>>& v) { mostrar(v); });
    }

private:
    void mostrar(const AsyncValue<std::optional<CajaModel>>& v) {
        // A failed read is no closed register (a cashier would open a second one): closed is what the backend or
        // this device's own copy says.
        if (sinLeer(v)) {
            m_fila->mostrar(QStringLiteral("point_of_sale"), C::textoSecundario, QStringLiteral("Caja"),
                            kCajaNoCargada);
            return;
        }
        const std::optional<CajaModel>* leida = retenido(v);
        const CajaModel* caja = leida && leida->has_value() ? &**leida : nullptr;
        const QString titulo = v.isLoading() ? QStringLiteral("Caja")
                               : caja        ? QStringLiteral("Caja abierta")
                                             : QStringLiteral("Caja cerrada");
        QString linea = QStringLiteral("Abrila para empezar a vender");
        if (caja)
            linea = caja->resumen ? QStringLiteral("En efectivo: ") + pesosDeCentavos(caja->resumen->totalEfectivo)
                                  : QStringLiteral("Sin datos del efectivo");
        m_fila->mostrar(caja ? QStringLiteral("lock_open") : QStringLiteral("lock"),
                        caja ? C::exito : C::textoSecundario, titulo, linea);
    }
};

// The doses due soon and overdue.
class EstadoVacunas : public TarjetaConFila {
public:
    explicit EstadoVacunas(QWidget* parent) : TarjetaConFila("tarjetaVacunas", parent) {
        setAccion([this] { abrir(this, AppSection::vacunas); });
        m_ref.watch(dosisPendientesProvider(DosisPendientesModel::kPorVencer),
                    [this](const AsyncValue<DosisPendientesModel>& v) { mostrar(v); });
    }

private:
    void mostrar(const AsyncValue<DosisPendientesModel>& v) {
        // Doses that could not be read are no good news: neither green nor "Ninguna atrasada".
        if (fallido(v)) {
            setAcento(std::nullopt);
            m_fila->mostrar(QStringLiteral("vaccines"), C::textoSecundario, QStringLiteral("Vacunas"),
                            kVacunasNoCargadas);
            return;
        }
        const DosisPendientesModel* dosis = disponible(v);
        const qint64 d = dosis ? dosis->porVencer : 0;
        const qint64 atrasadas = dosis ? dosis->vencidas : 0;
        const C color = atrasadas >= 1 ? C::error : d >= 1 ? C::advertencia : C::exito;
        setAcento(d + atrasadas >= 1 ? std::optional<C>(color) : std::nullopt);
        const QString porAplicar = QStringLiteral("dosis por aplicar");
        const QString titulo = !dosis   ? QStringLiteral("Vacunas")
                               : d == 0 ? QStringLiteral("Sin vacunas próximas")
                                        : conCantidad(d, porAplicar, porAplicar);
        const QString linea = atrasadas == 0
                                  ? QStringLiteral("Ninguna atrasada")
                                  : conCantidad(atrasadas, QStringLiteral("atrasada"), QStringLiteral("atrasadas"));
        m_fila->mostrar(QStringLiteral("vaccines"), color, titulo, linea);
    }
};

// The notices: the articles to restock and the other notices, each block opening its own page.
class EstadoAvisos : public Tarjeta {
public:
    explicit EstadoAvisos(QWidget* parent) : Tarjeta(parent) {
        setObjectName(QStringLiteral("tarjetaAvisos"));
        auto* fila = new QHBoxLayout(this);
        fila->setContentsMargins(6, 6, 6, 6);
        fila->setSpacing(6);
        m_stock = bloque("bloqueStock", [this] { abrir(this, Pantalla::stockFaltante); });
        m_otros = bloque("bloqueAvisos", [this] { abrir(this, Pantalla::notificaciones); });
        fila->addWidget(m_stock.first, 1);
        fila->addWidget(m_otros.first, 1);
        m_ref.watch(notificacionesProvider, [this](const AsyncValue<NotificacionesModel>& v) { mostrar(v); });
    }

private:
    using Bloque = std::pair<Tocable*, FilaDeEstado*>;

    Bloque bloque(const char* nombre, std::function<void()> accion) {
        auto* b = new Tocable(12, this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setAccion(std::move(accion));
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);  // both share the width equally
        auto* capa = new QVBoxLayout(b);
        capa->setContentsMargins(10, 10, 10, 10);
        auto* contenido = new FilaDeEstado(b);
        capa->addWidget(contenido);
        return {b, contenido};
    }

    void mostrar(const AsyncValue<NotificacionesModel>& v) {
        // Notices that could not be read are no good news: neither "Stock en orden" nor "Sin otros avisos".
        if (fallido(v)) {
            m_stock.second->mostrar(QStringLiteral("inventory_2"), C::textoSecundario, QStringLiteral("Stock"),
                                    kAvisosNoCargados);
            m_otros.second->mostrar(QStringLiteral("notifications"), C::textoSecundario, QStringLiteral("Avisos"),
                                    QStringLiteral("Notificaciones"));
            setAcento(std::nullopt);
            return;
        }
        // Notices still loading count as none.
        const NotificacionesModel* avisos = disponible(v);
        qint64 stock = 0;
        qint64 otros = 0;
        bool alerta = false;
        for (const NotificacionModel& n : avisos ? avisos->data : QList<NotificacionModel>()) {
            if (n.tipo == TipoNotificacion::kStock) {
                stock += n.cantidad;
                alerta = alerta || n.esAlerta();
            } else {
                otros += n.cantidad;
            }
        }
        const C colorStock = stock == 0 ? C::exito : alerta ? C::error : C::advertencia;
        m_stock.second->mostrar(
            QStringLiteral("inventory_2"), colorStock,
            stock == 0
                ? QStringLiteral("Stock en orden")
                : conCantidad(stock, QStringLiteral("producto para reponer"), QStringLiteral("productos para reponer")),
            stock > 0 ? QStringLiteral("Ver el informe de faltantes") : QStringLiteral("Nada llegó a su mínimo"));
        m_otros.second->mostrar(QStringLiteral("notifications"), otros > 0 ? C::error : C::textoSecundario,
                                otros == 0 ? QStringLiteral("Sin otros avisos")
                                           : conCantidad(otros, QStringLiteral("aviso"), QStringLiteral("avisos")),
                                QStringLiteral("Notificaciones"));
        setAcento(stock > 0 ? std::optional<C>(colorStock) : std::nullopt);
    }

    Bloque m_stock;
    Bloque m_otros;
    WidgetRef m_ref{this};
};

// Today's sales on a dark block: the total, how many, and the amount of each payment method.
class PanelVentas : public QWidget {
public:
    PanelVentas(bool ancho, QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("panelVentas"));
        auto* col = new QVBoxLayout(this);
        const int margen = ancho ? 24 : 20;
        col->setContentsMargins(margen, margen, margen, margen);
        col->setSpacing(Espacio::xs);
        col->addStretch(1);
        col->addWidget(etiquetaDeTema(QStringLiteral("Vendido hoy"), AppFonts::estilo(Texto::lectura),
                                      R::textoTenueSobreOscuro, this, "vendidoHoy"));
        m_total =
            etiquetaDeTema(QString(), AppFonts::font(kPixelesTotalDelDia, 700), R::textoSobreColor, this, "totalHoy");
        col->addWidget(m_total);
        m_cantidad =
            etiquetaDeTema(QString(), AppFonts::estilo(Texto::cuerpo), R::textoTenueSobreOscuro, this, "cantidadHoy");
        col->addWidget(m_cantidad);
        m_desglose = new QWidget(this);
        m_desglose->setObjectName(QStringLiteral("desglose"));
        m_filaDesglose = new FilaEnvolvente(m_desglose, 28, 10);
        col->addSpacing(Espacio::s);
        col->addWidget(m_desglose);
        col->addStretch(1);
        m_ref.watch(ventasEstadisticasProvider, [this](const AsyncValue<VentasEstadisticasModel>& v) { mostrar(v); });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        pintarBloque(p, this, C::panelOscuro, 20);
    }

private:
    void mostrar(const AsyncValue<VentasEstadisticasModel>& v) {
        const VentasEstadisticasModel* estadisticas = retenido(v);
        const VentaResumenPeriodo* hoy = estadisticas ? &estadisticas->hoy : nullptr;
        m_total->setText(hoy ? pesosDeCentavos(hoy->total) : QStringLiteral("—"));
        m_cantidad->setText(hoy          ? conCantidad(hoy->cantidad, QStringLiteral("venta"), QStringLiteral("ventas"))
                            : sinLeer(v) ? kVentasNoCargadas
                                         : QStringLiteral("Cargando…"));
        while (QLayoutItem* item = m_filaDesglose->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        const bool conDesglose = hoy && hoy->total > 0;
        if (conDesglose) {
            const std::pair<const char*, std::pair<QString, qint64>> medios[] = {
                {"efectivo", {QStringLiteral("Efectivo"), hoy->efectivo}},
                {"tarjeta", {QStringLiteral("Tarjeta"), hoy->tarjeta}},
                {"transferencia", {QStringLiteral("Transferencia"), hoy->transferencia}},
                {"mercado_pago_directo", {QStringLiteral("Mercado Pago"), hoy->mercadoPagoDirecto}},
                {"cuenta_corriente", {QStringLiteral("Cuenta corriente"), hoy->cuentaCorriente}},
            };
            for (const auto& [clave, medio] : medios)
                if (medio.second > 0) m_filaDesglose->addWidget(item(clave, medio.first, medio.second));
        }
        m_desglose->setVisible(conDesglose);
    }

    QWidget* item(const char* clave, const QString& etiqueta, qint64 centavos) {
        auto* w = new QWidget(m_desglose);
        w->setObjectName(QStringLiteral("desglose_") + QString::fromLatin1(clave));
        auto* col = columnaSinMargenes(w, Espacio::fino);
        col->addWidget(
            etiquetaDeTema(etiqueta, AppFonts::estilo(Texto::pequeno), R::textoTenueSobreOscuro, w, "etiqueta"));
        col->addWidget(etiquetaDeTema(pesosDeCentavos(centavos), AppFonts::estilo(Texto::destacadoFuerte),
                                      R::textoSobreColor, w, "monto"));
        return w;
    }

    QLabel* m_total;
    QLabel* m_cantidad;
    QWidget* m_desglose;
    FilaEnvolvente* m_filaDesglose;
    WidgetRef m_ref{this};
};

// The large orange button that opens the point of sale.
class BotonNuevaVenta : public Tocable {
public:
    BotonNuevaVenta(bool ancho, QWidget* parent) : Tocable(20, parent) {
        setObjectName(QStringLiteral("botonNuevaVenta"));
        setAccessibleName(QStringLiteral("Nueva Venta"));
        setAccion([this] { abrir(this, AppSection::nuevaVenta); });
        auto* fila = new QHBoxLayout(this);
        const int vertical = ancho ? 24 : 18;
        fila->setContentsMargins(24, vertical, 24, vertical);
        fila->setSpacing(Espacio::l);
        auto* icono = new Icono(34, this);
        icono->mostrar(QStringLiteral("point_of_sale"), AppTheme::color(this, C::sobreColor));
        fila->addWidget(icono);
        auto* etiqueta = etiquetaDeTema(QStringLiteral("Nueva Venta"), AppFonts::font(kPixelesNuevaVenta, 700),
                                        R::textoSobreColor, this, "etiqueta");
        etiqueta->setAttribute(Qt::WA_TransparentForMouseEvents);
        fila->addWidget(etiqueta, 1);
        auto* flecha = new Icono(28, this);
        flecha->setObjectName(QStringLiteral("flecha"));
        flecha->mostrar(QStringLiteral("arrow_forward"), AppTheme::color(this, C::sobreColor, 0.85));
        fila->addWidget(flecha);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        pintarBloque(p, this, C::accion, radio());
        pintarResalte(p, C::sobreColor);
    }
};

// A row (wide) or a column (narrow) of blocks in `contenedor`; in a row each block takes exactly its parts of
// the width, whatever its contents ask for.
class Fila {
public:
    Fila(const char* nombre, bool ancho, int espacio, QWidget* parent) : m_ancho(ancho) {
        m_contenedor = new QWidget(parent);
        m_contenedor->setObjectName(QString::fromLatin1(nombre));
        m_capa = ancho ? static_cast<QBoxLayout*>(filaSinMargenes(m_contenedor, espacio))
                       : static_cast<QBoxLayout*>(columnaSinMargenes(m_contenedor, espacio));
    }
    QWidget* contenedor() const { return m_contenedor; }
    void agregar(QWidget* bloque, int partes) {
        if (m_ancho) bloque->setSizePolicy(QSizePolicy::Ignored, bloque->sizePolicy().verticalPolicy());
        m_capa->addWidget(bloque, m_ancho ? partes : 0);
    }

private:
    bool m_ancho;
    QWidget* m_contenedor;
    QBoxLayout* m_capa;
};

}  // namespace

ResumenDelDia::ResumenDelDia(bool ancho, QWidget* parent) : QWidget(parent), m_ancho(ancho) {
    setObjectName(QStringLiteral("ResumenDelDia"));
    m_columna = columnaSinMargenes(this, kEntreBloques);

    auto* encabezado = new FilaEnvolvente(nullptr, 16, 4, FilaEnvolvente::Reparto::aLosExtremos);
    encabezado->setAlineacionVertical(Qt::AlignBottom);
    m_saludo = etiquetaDeTema(QString(),
                              ancho ? AppFonts::font(kPixelesSaludoAncho, 700) : AppFonts::estilo(Texto::tituloFuerte),
                              R::titulo, this, "saludo");
    m_fecha = etiquetaDeTema(QString(), AppFonts::estilo(Texto::lectura), R::textoSecundario, this, "fecha");
    encabezado->addWidget(m_saludo);
    encabezado->addWidget(m_fecha);
    m_columna->addLayout(encabezado);

    m_ref.watch(usuarioActualProvider, [this](const std::optional<UserModel>& usuario) {
        m_nombre = usuario ? usuario->name.section(QLatin1Char(' '), 0, 0) : QString();
        mostrarEncabezado();
        const Permisos p{puede(usuario, Permiso::consultarVentas), puede(usuario, Permiso::ingresarVentas),
                         puede(usuario, Permiso::verHistoriaClinica)};
        if (m_permisos != p) construirBloques(p);
    });
    esperarElProximoMinuto();
}

void ResumenDelDia::showEvent(QShowEvent* event) {
    // Back on the home page later in the day: the greeting follows the time.
    mostrarEncabezado();
    QWidget::showEvent(event);
}

void ResumenDelDia::mostrarEncabezado() {
    // The machine's local time, not the Argentina time of the top bar's clock.
    const QDateTime ahora = m_ref.read(relojProvider).nowLocal();
    const QString saludoDeAhora = saludo(ahora);
    m_saludo->setText(m_nombre.isEmpty() ? saludoDeAhora : saludoDeAhora + QStringLiteral(", ") + m_nombre);
    m_fecha->setText(fechaLarga(ahora));
}

void ResumenDelDia::esperarElProximoMinuto() {
    // At each turn of the minute of the application's clock: 13:00, 20:00 and midnight show at once.
    constexpr qint64 kMinuto = 60'000;
    const qint64 pasado = m_ref.read(relojProvider).nowUtc().toMSecsSinceEpoch() % kMinuto;
    const std::chrono::milliseconds falta(pasado >= 0 ? kMinuto - pasado : -pasado);
    m_minuto = m_ref.read(temporizadoresProvider).singleShot(falta, [this] {
        mostrarEncabezado();
        esperarElProximoMinuto();
    });
}

void ResumenDelDia::construirBloques(const Permisos& permisos) {
    m_permisos = permisos;
    // The old blocks go at once, and with them their subscriptions: a permission taken away stops its requests.
    delete m_bloques;
    m_bloques = new QWidget(this);
    m_bloques->setObjectName(QStringLiteral("bloques"));
    auto* col = columnaSinMargenes(m_bloques, kEntreBloques);

    if (permisos.consultarVentas || permisos.ingresarVentas) {
        Fila ventas("filaVentas", m_ancho, kEntreBloques, m_bloques);
        if (permisos.consultarVentas) ventas.agregar(new PanelVentas(m_ancho, ventas.contenedor()), 3);
        if (permisos.ingresarVentas) ventas.agregar(new BotonNuevaVenta(m_ancho, ventas.contenedor()), 2);
        col->addWidget(ventas.contenedor());
    }

    Fila tarjetas("filaTarjetas", m_ancho, kEntreTarjetas, m_bloques);
    tarjetas.agregar(new EstadoCaja(tarjetas.contenedor()), 1);
    if (permisos.verHistoriaClinica) tarjetas.agregar(new EstadoVacunas(tarjetas.contenedor()), 1);
    tarjetas.agregar(new EstadoAvisos(tarjetas.contenedor()), 2);
    col->addWidget(tarjetas.contenedor());

    m_columna->addWidget(m_bloques);
}
