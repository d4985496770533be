#pragma once
// "Nuevo presupuesto" / "Presupuesto #N": the customer, the articles (one line each, with its quantity and quoted
// price), the validity, a percentage discount and the observations of a quote, with its totals. Nothing is sent
// before "Guardar"; the page closes with the saved quote as its result, and leaving it by the back button drops
// what was written.
#include "core/navigation/screen.h"
#include "core/network/id_de_accion.h"
#include "core/state/widget_ref.h"
#include "models/cliente_model.h"
#include "models/presupuesto_linea.h"
#include "models/presupuesto_model.h"
#include "screens/comun/lineas_por_articulo.h"
#include "screens/presupuestos/presupuesto_linea_dialog.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

class AppTextField;
class CampoTexto;
class QAbstractButton;
class ArticuloSearchField;
class CampoDesplegable;
class ClienteSelectorField;
class PrimaryButton;
class QFrame;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
struct ArticuloModel;

class PresupuestoFormScreen : public Screen {
    Q_OBJECT
public:
    using Linea = PresupuestoLineaDialog::Linea;

    explicit PresupuestoFormScreen(std::optional<PresupuestoModel> presupuesto = std::nullopt,
                                   QWidget* parent = nullptr);

    static inline const QString kSinLineas = QStringLiteral("Todavía no agregaste artículos");
    static inline const QString kAgregaUnArticulo = QStringLiteral("Agregá al menos un artículo");
    static constexpr int kDuracionAviso = 4000;
    static constexpr qint64 kDiasPorDefecto = 15;

    // The validity options in the order offered: days and label (0 is "Sin vencimiento").
    static const QList<std::pair<qint64, QString>>& opcionesDeValidez();
    static QString etiquetaDeValidez(qint64 dias);

    // The totals of `lineas` with the discount as typed: the percentage read with "," as "." (0 when it is no
    // number) and clamped to 0..100, the discount rounded half away from zero. A subtotal past
    // $ 999.999.999,99 cannot be saved.
    struct Totales {
        qint64 subtotal = 0;
        double porcentaje = 0;
        qint64 descuento = 0;
        qint64 total = 0;
        bool superaElMaximo = false;
    };
    static Totales totales(const QList<Linea>& lineas, const QString& descuentoTipeado);

    // What an edited quote opens with.
    // One line per stored item with an article, in order, its stored price as both list and quoted price.
    static QList<Linea> lineasIniciales(const PresupuestoModel& p);
    // The stored items without an article, which the form cannot show and a save leaves out.
    static int lineasSinArticulo(const PresupuestoModel& p);
    // "Este presupuesto tiene N líneas sin artículo: al guardar se quitan." (one: "1 línea ... se quita.").
    static QString avisoDeLineasSinArticulo(int cantidad);
    static std::optional<ClienteModel> clienteInicial(const PresupuestoModel& p);
    // The stored discount as a percentage of the stored subtotal: "10", "12.5"; empty without either.
    static QString descuentoInicial(const PresupuestoModel& p);
    // Whole days from the creation date to the expiry date when that is an option, else 15; 0 without either date.
    static qint64 diasIniciales(const PresupuestoModel& p);

    bool esEdicion() const { return m_presupuesto.has_value(); }
    const QList<Linea>& lineas() const { return m_lineas.lineas(); }
    const std::optional<ClienteModel>& cliente() const { return m_cliente; }
    qint64 dias() const { return m_dias; }
    Totales totalesActuales() const;
    bool disposicionAncha() const { return m_ancha; }

    ClienteSelectorField* campoCliente() const { return m_campoCliente; }
    ArticuloSearchField* busqueda() const { return m_busqueda; }
    CampoDesplegable* validez() const { return m_validez; }
    AppTextField* descuento() const { return m_descuento; }
    CampoTexto* observaciones() const { return m_observaciones; }
    QFrame* avisoSinArticulo() const { return m_aviso; }
    QLabel* textoAvisoSinArticulo() const { return m_textoAviso; }
    // The rows of the lines (object name "linea"), in order.
    QList<QWidget*> filas() const;
    QLabel* textoSinLineas() const { return m_sinLineas; }
    QWidget* filaSubtotal() const { return m_filaSubtotal; }
    QWidget* filaDescuento() const { return m_filaDescuento; }
    QLabel* etiquetaDescuento() const { return m_etiquetaDescuento; }
    QLabel* valorSubtotal() const { return m_valorSubtotal; }
    QLabel* valorDescuento() const { return m_valorDescuento; }
    QLabel* valorTotal() const { return m_valorTotal; }
    PrimaryButton* botonGuardar() const { return m_guardar; }
    // The narrow layout's collapsible block: its title row (checked while open; its text is the title) and its body.
    QAbstractButton* tituloPlegable() const { return m_tituloPlegable; }
    QWidget* cuerpoPlegable() const { return m_cuerpoPlegable; }

    // What choosing an article in the search does (the line rule).
    void agregarArticulo(const ArticuloModel& articulo);
    // Tapping the row at `indice`.
    void editarLinea(int indice);
    // Its "Quitar".
    void quitarLinea(int indice);
    // The customer field's choice (none when cleared).
    void elegirCliente(const std::optional<ClienteModel>& cliente);
    void guardar();

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void construirPartes();
    QWidget* construirLineas();
    QWidget* construirOpciones();
    QWidget* construirTotales();
    QWidget* construirPlegable();
    void cargar(const PresupuestoModel& p);
    void disponer();
    void renderLineas();
    void ajustarAltoDeLineas();
    void renderTotales();
    void renderPlegable();

    std::optional<PresupuestoModel> m_presupuesto;
    // Of a new quote's save: this form's retry of the same quote is the same action (core/network/id_de_accion.h).
    IdDeAccion m_accion;
    LineasPorArticulo<Linea> m_lineas;
    std::optional<ClienteModel> m_cliente;
    qint64 m_dias = kDiasPorDefecto;
    std::optional<bool> m_disposicion;  // the layout in place: wide or narrow
    bool m_ancha = false;

    QVBoxLayout* m_raiz;
    QWidget* m_contenedor = nullptr;
    ClienteSelectorField* m_campoCliente;
    ArticuloSearchField* m_busqueda;
    QWidget* m_bloqueLineas;
    QFrame* m_aviso;
    QLabel* m_textoAviso;
    QStackedWidget* m_paginasLineas;
    QScrollArea* m_listaLineas;
    QWidget* m_contenidoLineas = nullptr;
    QLabel* m_sinLineas;
    QWidget* m_opciones;
    CampoDesplegable* m_validez;
    AppTextField* m_descuento;
    CampoTexto* m_observaciones;
    QWidget* m_totales;
    QWidget* m_filaSubtotal;
    QWidget* m_filaDescuento;
    QLabel* m_etiquetaDescuento;
    QLabel* m_valorSubtotal;
    QLabel* m_valorDescuento;
    QLabel* m_valorTotal;
    PrimaryButton* m_guardar;
    QWidget* m_plegable;
    QAbstractButton* m_tituloPlegable;
    QLabel* m_textoPlegable;
    QLabel* m_flechaPlegable;
    QWidget* m_cuerpoPlegable;
    QVBoxLayout* m_columnaPlegable;
    WidgetRef m_ref{this};
};
