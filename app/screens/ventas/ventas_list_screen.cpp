/*
 * Builds the sales page's four panels and switches their arrangement with the window's width.
 * Clicks on chips write the chosen period or status to a provider, and a watcher on that same
 * provider moves the chip selection, so the shared state and not the widget decides what is
 * marked. Data comes back through other watchers, which replace a panel's rows or figures whole.
 * ajustar() deletes and rebuilds the body when the width class changes, so a panel must keep
 * nothing that has to survive a resize. Opening a sale or the Point charges ends in recargar(),
 * which invalidates the providers of the four panels.
 */
#include "screens/ventas/ventas_list_screen.h"

#include "core/breakpoints/breakpoints.h"
#include "core/formato/dinero.h"
#include "core/state/state.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/area_refrescable.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/disco.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/fila_envolvente.h"
#include "core/widgets/material_icon.h"
#include "core/widgets/spinner.h"
#include "core/widgets/tarjeta_de_estado.h"
#include "core/widgets/texto_recortado.h"
#include "providers/base/plataforma_providers.h"
#include "providers/ventas_providers.h"
#include "screens/comun/abrir_pagina.h"
#include "screens/comun/marco/app_scaffold.h"
#include "screens/comun/marco/sesion_navegacion.h"
#include "screens/secciones.h"
#include "screens/ventas/fila_de_chips.h"
#include "screens/comun/fila_de_lista.h"
#include "screens/ventas/grafico_mensual.h"
#include "screens/comun/venta_historial_item.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <functional>
#include <optional>
#include <utility>

namespace {

using R = AppTheme::Rol;
using C = AppTheme::Color;

// The two fixed heights serve the single column, where the page scrolls and gives a panel no
// height of its own to fill. In the grid the cells set the height instead.
constexpr int kAltoRanking = 320;
constexpr int kAltoTendencia = 220;
// Applied to the window's height in ajustar(), and just in the column: a window 801 high gives
// 480.6, rounded to 481.
constexpr double kParteOperaciones = 0.6;

// A text of an empty or failed list, centred.
QLabel* aviso(QWidget* padre, const char* nombre, const QString& t) {
    QLabel* l = etiquetaDeTema(t, AppFonts::estilo(Texto::cuerpo), R::textoSecundario, padre, nombre);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    return l;
}

// Deletes the widgets along with their layout items, so pointers to old rows are dead afterwards.
// The item is taken out first, which leaves the layout consistent while the widget dies. A spacer
// has a null widget(), which delete accepts; a nested layout's widgets would not be deleted, so
// this suits layouts filled with addWidget.
void vaciar(QLayout* capa) {
    while (QLayoutItem* item = capa->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

// The content is handed over with setWidget, which makes the scroll area its owner; callers may
// therefore build it without a parent.
QScrollArea* desplazable(QWidget* contenido, QWidget* padre) {
    auto* area = areaDesplazable(nullptr, Desplazamiento::vertical, padre);
    area->setWidget(contenido);
    return area;
}

// "1 venta", "0 ventas", "7 ventas".
QString ventas(qint64 n) {
    // Only exactly 1 takes the singular, so 0 reads as a plural.
    return QString::number(n) + (n == 1 ? QStringLiteral(" venta") : QStringLiteral(" ventas"));
}

// The tasks are taken by value, so they live in this coroutine's frame until it ends. Here C is a
// template parameter and hides the colour alias of the same name.
template <typename A, typename B, typename C, typename D>
QCoro::Task<void> esperarTodas(QCoro::Task<A> a, QCoro::Task<B> b, QCoro::Task<C> c, QCoro::Task<D> d) {
    // The waits are in sequence, but the caller obtained the four tasks beforehand. Their order
    // does not change the end: if the third answers last, the fourth wait finds its answer ready
    // and the whole ends with the third.
    co_await esperarRecarga(std::move(a));
    co_await esperarRecarga(std::move(b));
    co_await esperarRecarga(std::move(c));
    co_await esperarRecarga(std::move(d));
}

// A bordered box with rounded corners, its title above its content, which fills the rest. The four panels
// share the page equally, whatever their contents ask for.
class Panel : public QFrame {
public:
    Panel(const char* nombre, const QString& titulo, QWidget* contenido, QWidget* parent) : QFrame(parent) {
        setObjectName(QString::fromLatin1(nombre));
        setProperty("tarjeta", true);
        // With Ignored in both directions the size hint does not count, so the grid's equal
        // stretches alone share out the space. A policy that honoured the hint would let a panel
        // with long contents take room from its neighbours.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        auto* col = new QVBoxLayout(this);
        col->setContentsMargins(16, 14, 16, 14);
        col->setSpacing(10);
        col->addWidget(
            etiquetaDeTema(titulo, AppFonts::estilo(Texto::destacadoFuerte), R::titulo, this, "tituloPanel"));
        // Callers build the content before its panel exists, often without a parent; from here on
        // the panel owns it.
        contenido->setParent(this);
        col->addWidget(contenido, 1);
    }
    // The wrapping chips would make the grid share out by what the panels ask for.
    bool hasHeightForWidth() const override { return false; }
};

// The title of a section of the single column.
QLabel* encabezado(const QString& titulo, QWidget* padre) {
    QLabel* l = etiquetaDeTema(titulo, AppFonts::estilo(Texto::subtitulo), R::titulo, padre, "tituloSeccion");
    l->setContentsMargins(Espacio::xs, Espacio::xl, Espacio::xs, Espacio::s);
    return l;
}

// ---- Statistics ------------------------------------------------------------------------------------

class Separador : public QWidget {
public:
    // Only the width is fixed; the height follows the card, so the line grows when the payment
    // methods wrap onto more rows.
    explicit Separador(QWidget* parent) : QWidget(parent) { setFixedWidth(1); }

protected:
    // The colour is looked up at each paint instead of being stored, so a repaint uses the theme's
    // present value.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::color(this, C::ventas, 0.25));
    }
};

// One period on a card tinted in the sales teal: its total and number of sales, and the split by payment method.
class TarjetaEstadistica : public TarjetaDeEstado {
public:
    TarjetaEstadistica(const char* nombre, const QString& etiqueta, QWidget* parent)
        : TarjetaDeEstado({C::ventas, 0.08}, {C::ventas, 0.25}, Radio::tarjeta, parent) {
        setObjectName(QString::fromLatin1(nombre));
        auto* fila = new QHBoxLayout(this);
        fila->setContentsMargins(14, 12, 14, 12);
        fila->setSpacing(14);
        auto* resumen = new QWidget(this);
        // The same fixed width in the four cards keeps their separators in one vertical line,
        // whatever the length of each total.
        resumen->setFixedWidth(130);
        auto* col = columnaSinMargenes(resumen, Espacio::fino);
        col->addWidget(
            etiquetaDeTema(etiqueta, AppFonts::estilo(Texto::pequeno), R::textoSecundario, resumen, "etiqueta"));
        m_total = new TextoRecortado({}, AppFonts::estilo(Texto::numero), AppTheme::color(this, C::titulo), resumen);
        m_total->setObjectName(QStringLiteral("total"));
        col->addWidget(m_total);
        m_cantidad = etiquetaDeTema({}, AppFonts::estilo(Texto::pequeno), R::textoSecundario, resumen, "cantidad");
        col->addWidget(m_cantidad);
        col->addStretch(1);
        fila->addWidget(resumen);
        fila->addWidget(new Separador(this));
        // The breakdown gets the stretch, so it takes the width left by the summary and wraps
        // within it. Its widgets are made later by mostrar(), since which ones appear depends on
        // the amounts.
        m_desglose = new QWidget(this);
        m_desglose->setObjectName(QStringLiteral("desglose"));
        m_filaDesglose = new FilaEnvolvente(m_desglose, 18, 8);
        fila->addWidget(m_desglose, 1);
    }

    // Can be called again for each new answer: the two labels are overwritten and the breakdown is
    // rebuilt from nothing. Without emptying it first, the pairs of the previous answer would stay
    // beside the new ones.
    void mostrar(const VentaResumenPeriodo& p) {
        m_total->setText(pesosPlano(p.total));
        m_cantidad->setText(ventas(p.cantidad));
        vaciar(m_filaDesglose);
        struct Medio {
            const char* clave;
            QString etiqueta;
            qint64 monto;
            bool siempre;
        };
        // The order here is the order on screen. The first three methods appear even at zero, the
        // others just with an amount above zero: with 0 in cash, 500 by transfer and nothing else,
        // the card shows Efectivo, Tarjeta, Cta. cte. and Transferencia. The last label carries a
        // count, but it is the amount that decides whether it appears.
        const Medio medios[] = {
            {"efectivo", QStringLiteral("Efectivo"), p.efectivo, true},
            {"tarjeta", QStringLiteral("Tarjeta"), p.tarjeta, true},
            {"cuenta_corriente", QStringLiteral("Cta. cte."), p.cuentaCorriente, true},
            {"transferencia", QStringLiteral("Transferencia"), p.transferencia, false},
            {"mercado_pago_directo", QStringLiteral("Mercado Pago"), p.mercadoPagoDirecto, false},
            {"mercado_pago", QStringLiteral("Cobrado con Point"), p.mercadoPago, false},
            {"mercado_pago_sin_registrar",
             QStringLiteral("Point sin venta (") + QString::number(p.mercadoPagoSinRegistrarCantidad) +
                 QLatin1Char(')'),
             p.mercadoPagoSinRegistrar, false},
        };
        for (const Medio& m : medios)
            if (m.siempre || m.monto > 0) m_filaDesglose->addWidget(par(m.clave, m.etiqueta, m.monto));
    }

private:
    // Returns the pair with m_desglose as its parent; the layout then places it, and vaciar()
    // deletes it on the next update. The key goes into the object name, so that each pair can be
    // found by its method.
    QWidget* par(const char* clave, const QString& etiqueta, qint64 monto) {
        auto* w = new QWidget(m_desglose);
        w->setObjectName(QStringLiteral("desglose_") + QString::fromLatin1(clave));
        auto* col = columnaSinMargenes(w, Espacio::fino);
        col->addWidget(etiquetaDeTema(etiqueta, AppFonts::estilo(Texto::pequeno), R::textoSecundario, w, "etiqueta"));
        col->addWidget(
            etiquetaDeTema(pesosPlano(monto), AppFonts::estilo(Texto::cuerpoFuerte), R::textoPrincipal, w, "monto"));
        return w;
    }

    TextoRecortado* m_total;
    QLabel* m_cantidad;
    QWidget* m_desglose;
    FilaEnvolvente* m_filaDesglose;
};

// The four periods one under the other; a spinner while loading, nothing at all after a failure.
class Estadisticas : public QWidget {
public:
    explicit Estadisticas(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("estadisticas"));
        auto* col = columnaSinMargenes(this, 10);
        m_spinner = new Spinner(36, this);
        m_spinner->setObjectName(QStringLiteral("spinner"));
        col->addWidget(m_spinner, 0, Qt::AlignCenter);
        // The order must match the indexes used in the watcher below: card 0 gets hoy, 1 semana, 2
        // mes and 3 anio. Moving one here without the other would put figures under the wrong
        // title.
        const std::pair<const char*, QString> periodos[] = {{"hoy", QStringLiteral("Hoy")},
                                                            {"semana", QStringLiteral("Esta semana")},
                                                            {"mes", QStringLiteral("Este mes")},
                                                            {"anio", QStringLiteral("Este año")}};
        for (const auto& [clave, etiqueta] : periodos) {
            auto* t = new TarjetaEstadistica(clave, etiqueta, this);
            col->addWidget(t);
            m_tarjetas << t;
        }
        col->addStretch(1);
        m_ref.watch(ventasEstadisticasProvider, [this](const AsyncValue<VentasEstadisticasModel>& v) {
            // Reduces the three states to a pointer: set when there is data, null while loading or
            // after a failure. It points into the value being delivered, so it is used within this
            // callback and not kept.
            const VentasEstadisticasModel* datos =
                v.when([](const VentasEstadisticasModel& e) { return &e; },
                       [](const std::exception_ptr&) { return static_cast<const VentasEstadisticasModel*>(nullptr); },
                       [] { return static_cast<const VentasEstadisticasModel*>(nullptr); });
            // Null data alone does not mean loading. The error test keeps the spinner hidden after
            // a failure, and also during a new load that still carries the previous error.
            m_spinner->setVisible(!datos && v.isLoading() && !v.hasError());
            for (TarjetaEstadistica* t : std::as_const(m_tarjetas)) t->setVisible(datos != nullptr);
            if (!datos) return;
            m_tarjetas[0]->mostrar(datos->hoy);
            m_tarjetas[1]->mostrar(datos->semana);
            m_tarjetas[2]->mostrar(datos->mes);
            m_tarjetas[3]->mostrar(datos->anio);
        });
    }

private:
    Spinner* m_spinner;
    QList<TarjetaEstadistica*> m_tarjetas;
    // Declared last and so destroyed first, before the list of cards that the watcher's callback
    // goes through.
    WidgetRef m_ref{this};
};

// ---- Best sellers ----------------------------------------------------------------------------------

// The position of a row: white digits on a small circle in the sales teal.
Disco* posicion(int n, QWidget* parent) {
    auto* d = Disco::conTexto(26, {C::ventas}, QString::number(n), AppFonts::estilo(Texto::pequenoFuerte),
                              {C::sobreColor}, parent);
    d->setObjectName(QStringLiteral("posicion"));
    // The digits are given to the disc as its drawn text; the accessible name repeats them for
    // screen readers.
    d->setAccessibleName(QString::number(n));
    return d;
}

// A chip's label with the value it stands for in the provider. An empty valor is a choice in its
// own right, "no filter", and not a missing value.
struct Opcion {
    QString etiqueta;
    std::optional<QString> valor;
};

QStringList etiquetasDe(const QList<Opcion>& opciones) {
    QStringList r;
    for (const Opcion& o : opciones) r << o.etiqueta;
    return r;
}

// Two empty optionals compare equal, so in estadosDeVenta() an empty filter gives index 0,
// "Todas", while "anulada" gives 2. A value that is in no option gives -1.
int indiceDe(const QList<Opcion>& opciones, const std::optional<QString>& valor) {
    for (int i = 0; i < opciones.size(); ++i)
        if (opciones[i].valor == valor) return i;
    return -1;
}

// The position in this list is also the chip's index, both when a click is turned into a value and
// when the value is turned back into a selection. Every option here needs a value, because the
// click handler in Productos dereferences it unchecked.
const QList<Opcion>& periodosDeRanking() {
    static const QList<Opcion> r = {{QStringLiteral("Hoy"), QStringLiteral("dia")},
                                    {QStringLiteral("Este mes"), QStringLiteral("mes")},
                                    {QStringLiteral("Este año"), QStringLiteral("anio")}};
    return r;
}

// The filter's choices, with the same tie between position and chip. "Todas" holds an empty value,
// which is why Operaciones passes the optional on as it is.
const QList<Opcion>& estadosDeVenta() {
    static const QList<Opcion> r = {{QStringLiteral("Todas"), std::nullopt},
                                    {QStringLiteral("Completadas"), QStringLiteral("completada")},
                                    {QStringLiteral("Anuladas"), QStringLiteral("anulada")}};
    return r;
}

// A list of rows separated by dividers, or its centred empty text.
class ListaConVacio : public QWidget {
public:
    ListaConVacio(const QString& textoVacio, bool conDesplazamiento, QWidget* parent) : QWidget(parent) {
        auto* col = columnaSinMargenes(this);
        m_vacio = aviso(this, "textoVacio", textoVacio);
        col->addWidget(m_vacio, 1);
        auto* filas = new QWidget;
        filas->setObjectName(QStringLiteral("filas"));
        auto* columna = columnaSinMargenes(filas);
        // Built without a widget and then nested in columna; from that moment parentWidget()
        // answers with filas, which padreDeFilas() depends on. Keeping the rows in a layout of
        // their own also lets vaciar() empty it without removing the stretch below.
        m_filas = columnaSinMargenes();
        columna->addLayout(m_filas);
        columna->addStretch(1);  // rows keep their height in a taller box
        // The ranking scrolls inside its own box. The sales list goes without, since it sits
        // inside the refreshable area.
        if (conDesplazamiento) {
            m_contenedor = desplazable(filas, this);
        } else {
            m_contenedor = filas;
            filas->setParent(this);
        }
        col->addWidget(m_contenedor, 1);
    }

    // Takes over the rows, which should have been created with padreDeFilas() as parent, and
    // deletes the previous ones with their dividers. A divider goes before each row but the first,
    // so three rows get two. An empty list leaves just the text visible.
    void setFilas(const QList<QWidget*>& filas) {
        vaciar(m_filas);
        for (int i = 0; i < filas.size(); ++i) {
            if (i > 0) m_filas->addWidget(divisorDeFilas(m_filas->parentWidget()));
            m_filas->addWidget(filas[i]);
        }
        m_vacio->setVisible(filas.isEmpty());
        m_contenedor->setVisible(!filas.isEmpty());
    }
    QWidget* padreDeFilas() const { return m_filas->parentWidget(); }

private:
    QLabel* m_vacio;
    QWidget* m_contenedor;
    QVBoxLayout* m_filas;
};

class Productos : public QWidget {
public:
    explicit Productos(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("productos"));
        auto* col = columnaSinMargenes(this, Espacio::s);
        m_chips = new FilaDeChips(
            etiquetasDe(periodosDeRanking()),
            [this](int i) {
                // The index comes from the chips built out of this same list, so it is in range.
                const QString periodo = *periodosDeRanking().at(i).valor;
                auto& notificador = m_ref.read(productoRankingPeriodoProvider.notifier());
                // A click on the period already chosen writes nothing, so it does not notify the
                // provider's watchers for no change.
                if (notificador.state() != periodo) notificador.setState(periodo);
            },
            this);
        col->addWidget(m_chips);
        m_lista = new ListaConVacio(QStringLiteral("Todavía no hay ventas en este período."), true, nullptr);
        m_pane = new AsyncPane(m_lista, this);
        m_pane->setTextoDeError(QStringLiteral("No pudimos cargar el ranking."));
        col->addWidget(m_pane, 1);
        // Also covers a period chosen before this panel was made, as happens after a change of
        // layout: the selection is read from the provider and not remembered by the chips.
        m_ref.watch(productoRankingPeriodoProvider,
                    [this](const QString& p) { m_chips->setSeleccion(indiceDe(periodosDeRanking(), p)); });
        m_pane->watch(m_ref, productosMasVendidosProvider,
                      [this](const QList<ProductoMasVendidoModel>& productos) { mostrar(productos); });
    }

private:
    // Rebuilds the whole ranking. The position is the index in the received list plus one, so the
    // provider's order is shown as it comes, with no sorting here.
    void mostrar(const QList<ProductoMasVendidoModel>& productos) {
        QList<QWidget*> filas;
        for (int i = 0; i < productos.size(); ++i) {
            const ProductoMasVendidoModel& p = productos[i];
            auto* fila = new FilaDeLista(m_lista->padreDeFilas());
            fila->setObjectName(QStringLiteral("producto"));
            fila->setCompacta();
            fila->setInicio(posicion(i + 1, fila));
            fila->setTitulo(p.descripcion);
            fila->agregarLinea(QString::number(p.cantidadVendida) + QStringLiteral(" vendidos"));
            fila->setFinal(pesosPlano(p.totalVendido));
            filas << fila;
        }
        m_lista->setFilas(filas);
    }

    FilaDeChips* m_chips;
    ListaConVacio* m_lista;
    AsyncPane* m_pane;
    WidgetRef m_ref{this};
};

// ---- Sales list ------------------------------------------------------------------------------------

class Operaciones : public QWidget {
public:
    // abrirVenta is stored because the rows that call it are created with each answer; abrirCobros
    // has a single button and moves straight into its connection.
    Operaciones(std::function<void(const QString&)> abrirVenta, std::function<void()> abrirCobros, QWidget* parent)
        : QWidget(parent), m_abrirVenta(std::move(abrirVenta)) {
        setObjectName(QStringLiteral("operaciones"));
        auto* col = columnaSinMargenes(this, Espacio::xs);
        m_chips = new FilaDeChips(
            etiquetasDe(estadosDeVenta()),
            [this](int i) {
                // Kept as an optional, since "Todas" has no value to dereference. Comparing
                // optionals also tells an empty filter from a status.
                const std::optional<QString> estado = estadosDeVenta().at(i).valor;
                auto& notificador = m_ref.read(ventaFiltroEstadoProvider.notifier());
                if (notificador.state() != estado) notificador.setState(estado);
            },
            this);
        col->addWidget(m_chips);
        auto* cobros =
            new QPushButton(iconoMaterial(QStringLiteral("point_of_sale"), AppTheme::color(this, C::primario)),
                            QStringLiteral("Cobros con Point"), this);
        cobros->setObjectName(QStringLiteral("cobrosConPoint"));
        cobros->setProperty("variante", QStringLiteral("texto"));
        cobros->setCursor(Qt::PointingHandCursor);
        connect(cobros, &QPushButton::clicked, this, std::move(abrirCobros));
        col->addWidget(cobros, 0, Qt::AlignLeft);

        // The area calls this on a pull and gets a task, through which it can know when the reload
        // is over.
        m_area = new AreaRefrescable([this] { return recargarTodo(); }, this);
        m_area->setObjectName(QStringLiteral("listaVentas"));
        m_lista = new ListaConVacio(QStringLiteral("No hay ventas para mostrar."), false, nullptr);
        auto* pane = new AsyncPane(m_lista);
        pane->setTextoDeError(QStringLiteral("No pudimos cargar las ventas."));
        m_area->setContenido(pane);
        col->addWidget(m_area, 1);

        m_ref.watch(ventaFiltroEstadoProvider, [this](const std::optional<QString>& estado) {
            m_chips->setSeleccion(indiceDe(estadosDeVenta(), estado));
        });
        pane->watch(m_ref, ventasListProvider,
                    [this](const PaginatedResponse<VentaModel>& pagina) { mostrar(pagina.data()); });
    }

private:
    // The pull reloads the four panels at once and ends when all four have their answer.
    QCoro::Task<void> recargarTodo() {
        // Invalidates everything before asking for a future, so none of the four requests is made
        // while another panel's data still counts as current. Keep this list equal to the one in
        // VentasListScreen::recargar().
        m_ref.invalidate(ventasListProvider);
        m_ref.invalidate(ventasEstadisticasProvider);
        m_ref.invalidate(productosMasVendidosProvider);
        m_ref.invalidate(ventasEstadisticasMensualesProvider);
        // This function is not a coroutine: the futures are read during the call, and the task
        // returned holds them without using this object again.
        return esperarTodas(m_ref.read(ventasListProvider.future()), m_ref.read(ventasEstadisticasProvider.future()),
                            m_ref.read(productosMasVendidosProvider.future()),
                            m_ref.read(ventasEstadisticasMensualesProvider.future()));
    }

    void mostrar(const QList<VentaModel>& lista) {
        QList<QWidget*> filas;
        for (const VentaModel& v : lista)
            filas << new VentaHistorialItem(
                v, [abrir = m_abrirVenta, id = v.id] { abrir(id); }, m_lista->padreDeFilas());
        m_lista->setFilas(filas);
    }

    std::function<void(const QString&)> m_abrirVenta;
    FilaDeChips* m_chips;
    AreaRefrescable* m_area;
    ListaConVacio* m_lista;
    WidgetRef m_ref{this};
};

// ---- Six months ------------------------------------------------------------------------------------

class Tendencia : public QWidget {
public:
    explicit Tendencia(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("tendencia"));
        auto* col = columnaSinMargenes(this);
        auto* datos = new QWidget;
        auto* capa = new QVBoxLayout(datos);
        capa->setContentsMargins(0, Espacio::s, 0, 0);
        m_grafico = new GraficoMensual(datos);
        capa->addWidget(m_grafico);
        // Keeps the chart at the top when the panel is taller than it needs.
        capa->addStretch(1);
        auto* pane = new AsyncPane(datos, this);
        pane->setTextoDeError(QStringLiteral("No pudimos cargar la tendencia."));
        col->addWidget(pane);
        pane->watch(m_ref, ventasEstadisticasMensualesProvider, [this](const QList<EstadisticaMensualModel>& meses) {
            // With no months the chart is hidden and the panel stays blank. The date comes from
            // the clock provider at each answer, in local time, so a reload after midnight works
            // with the new day.
            m_grafico->setVisible(!meses.isEmpty());
            m_grafico->setMeses(meses, m_ref.read(relojProvider).nowLocal().date());
        });
    }

private:
    GraficoMensual* m_grafico;
    WidgetRef m_ref{this};
};

}  // namespace

VentasListScreen::VentasListScreen(QWidget* parent) : Screen(parent) {
    setObjectName(QStringLiteral("VentasListScreen"));
    auto* marco = new AppScaffold(this, QStringLiteral("Ventas"), AppSection::ventas);
    m_cuerpo = new QWidget;
    m_cuerpo->setObjectName(QStringLiteral("cuerpoVentas"));
    // Gives the body its layout, which ajustar() uses without checking; it has to exist before the
    // call at the end.
    columnaSinMargenes(m_cuerpo);
    marco->setCuerpo(m_cuerpo);
    aplicarReglaDeSesionCerrada(this);
    ajustar();
}

void VentasListScreen::resizeEvent(QResizeEvent* e) {
    Screen::resizeEvent(e);
    ajustar();
}

void VentasListScreen::showEvent(QShowEvent* e) {
    Screen::showEvent(e);
    // The page may have been put in another window since it was built, which can change both the
    // width class and the height that the sales box is measured from.
    ajustar();
}

void VentasListScreen::ajustar() {
    const bool ancho = esAncho(this);
    // Builds on the first call, when there is no body yet, and afterwards just when the width
    // class changes; other resizes go on to the height below.
    if (!m_disenio || ancho != m_ancho) {
        m_ancho = ancho;
        // The box is a child of the body about to be deleted. columna() sets it again, but
        // cuadrantes() does not, so without this line the grid would leave a dangling pointer for
        // the resize below.
        m_cajaOperaciones = nullptr;
        // The panels are made again for the other layout; their holders keep what they loaded.
        delete m_disenio;
        m_disenio = ancho ? cuadrantes() : columna();
        m_cuerpo->layout()->addWidget(m_disenio);
    }
    // Null in the grid, where the cell sets the height. In the column it is recalculated on every
    // call, even when the body is kept.
    if (m_cajaOperaciones) {
        const QWidget* ventana = window();
        m_cajaOperaciones->setFixedHeight(qRound(kParteOperaciones * (ventana ? ventana->height() : height())));
    }
}

QWidget* VentasListScreen::cuadrantes() {
    auto* w = new QWidget(m_cuerpo);
    w->setObjectName(QStringLiteral("QuadrantLayout"));
    auto* grilla = new QGridLayout(w);
    grilla->setContentsMargins(Espacio::l, Espacio::l, Espacio::l, Espacio::l);
    grilla->setSpacing(Espacio::l);
    // The statistics get a scroll area here because a quarter of the page can be shorter than the
    // four cards; in the column the page itself scrolls.
    grilla->addWidget(new Panel("panelEstadisticas", QStringLiteral("Estadísticas de ventas"),
                                desplazable(new Estadisticas(nullptr), nullptr), w),
                      0, 0);
    grilla->addWidget(new Panel("panelProductos", QStringLiteral("Productos más vendidos"), new Productos(nullptr), w),
                      0, 1);
    grilla->addWidget(new Panel("panelOperaciones", QStringLiteral("Operaciones"), operaciones(), w), 1, 0);
    grilla->addWidget(new Panel("panelTendencia", QStringLiteral("Últimos 6 meses"), new Tendencia(nullptr), w), 1, 1);
    // Equal stretches for both rows and both columns, which together with the panels' ignored size
    // hints give four equal cells.
    for (int i = 0; i < 2; ++i) {
        grilla->setRowStretch(i, 1);
        grilla->setColumnStretch(i, 1);
    }
    return w;
}

QWidget* VentasListScreen::columna() {
    auto* contenido = new QWidget;
    auto* col = new QVBoxLayout(contenido);
    col->setContentsMargins(Espacio::l, 0, Espacio::l, Espacio::xxl);
    col->setSpacing(0);
    col->addWidget(encabezado(QStringLiteral("Estadísticas de ventas"), contenido));
    col->addWidget(new Estadisticas(contenido));
    col->addWidget(encabezado(QStringLiteral("Productos más vendidos"), contenido));
    auto* productos = new Productos(contenido);
    productos->setFixedHeight(kAltoRanking);
    col->addWidget(productos);
    col->addWidget(encabezado(QStringLiteral("Operaciones"), contenido));
    // Its height is not set here: ajustar() does it right after this function returns, and again
    // as the window changes.
    m_cajaOperaciones = operaciones();
    m_cajaOperaciones->setParent(contenido);
    col->addWidget(m_cajaOperaciones);
    col->addWidget(encabezado(QStringLiteral("Últimos 6 meses"), contenido));
    auto* tendencia = new Tendencia(contenido);
    tendencia->setFixedHeight(kAltoTendencia);
    col->addWidget(tendencia);
    col->addStretch(1);
    QScrollArea* area = desplazable(contenido, m_cuerpo);
    area->setObjectName(QStringLiteral("StackedLayout"));
    return area;
}

QWidget* VentasListScreen::operaciones() {
    // Made without a parent, as each layout gives it a different one. The callbacks capture the
    // screen, which owns the body and so outlives the widget.
    return new Operaciones([this](const QString& id) { abrirVenta(id); }, [this] { abrirCobrosPoint(); }, nullptr);
}

// A sale voided there, or a charge tied to one, shows in the four panels on the way back.
void VentasListScreen::recargar() {
    // Marks the data as stale and returns at once, with nobody waiting for the answers, unlike the
    // pull in Operaciones.
    m_ref.invalidate(ventasListProvider);
    m_ref.invalidate(ventasEstadisticasProvider);
    m_ref.invalidate(productosMasVendidosProvider);
    m_ref.invalidate(ventasEstadisticasMensualesProvider);
}

void VentasListScreen::abrirVenta(const QString& ventaId) {
    abrirYRecargar(this, crearPagina(DetalleDeVenta{ventaId}), [this] { recargar(); });
}

void VentasListScreen::abrirCobrosPoint() {
    abrirYRecargar(this, crearPagina(Pantalla::cobrosPoint), [this] { recargar(); });
}
