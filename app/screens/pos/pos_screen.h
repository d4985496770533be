#pragma once
// "Nueva Venta", the counter's selling screen: the article search, the cart with its total, the customer, the
// invoice switch, the payment method and "Cobrar". The cart and the ids of the sale being charged live in the
// data layer (cartProvider, ventaEnCursoProvider); the customer, the payment method, the switch and the
// Mercado Pago link belong to one opening and start afresh each time.
//
// Wide windows (more than 900) get the two-column body with F2 (search) and F12 (charge); narrow ones a
// scrolling column with a bottom bar. The body is built again whenever the window crosses the line.
#include "core/navigation/screen.h"
#include "core/platform/timers.h"
#include "core/state/state.h"
#include "models/cart_item.h"
#include "models/cliente_model.h"
#include "models/user_model.h"
#include "models/venta_model.h"
#include "screens/comun/articulo_search_field.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <chrono>
#include <optional>

class AppScaffold;
class CartList;
class ClienteSelectorField;
class FittedLabel;
class FormaPagoSelector;
class Interruptor;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class Spinner;

class PosScreen : public Screen {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSeguirLinea{200};
    static inline const QString kSinCliente = QStringLiteral("Elegí un cliente para vender a cuenta corriente");
    static inline const QString kNoSeRegistro = QStringLiteral("No pudimos registrar la venta. Probá de nuevo.");

    explicit PosScreen(QWidget* parent = nullptr);

    // This opening's state.
    const QString& formaPago() const { return m_formaPago; }
    const std::optional<ClienteModel>& cliente() const { return m_cliente; }
    bool mercadoPagoConectado() const { return m_mercadoPagoConectado; }
    bool facturaElectronica() const { return m_facturaElectronica; }
    // The amount to collect: the cart total less the customer's discount.
    qint64 totalACobrar() const;

    bool esAncho() const { return m_ancho; }
    AppScaffold* marco() const { return m_marco; }
    ArticuloSearchField* buscador() const { return m_buscador; }
    CartList* carrito() const { return m_carrito; }
    ClienteSelectorField* campoCliente() const { return m_campoCliente; }
    FormaPagoSelector* selectorFormaPago() const { return m_selectorFormaPago; }
    // The invoice switch's row; hidden while invoicing is loading or not active.
    QWidget* filaFactura() const { return m_filaFactura; }
    Interruptor* interruptorFactura() const { return m_interruptor; }
    QLabel* subtituloFactura() const { return m_subtituloFactura; }
    FittedLabel* textoTotal() const { return m_total; }
    QPushButton* botonCobrar() const { return m_cobrar; }
    QToolButton* botonEmparejar() const { return m_emparejar; }
    // Narrow only (null when wide).
    QScrollArea* areaDesplazable() const { return m_area; }
    QWidget* barraInferior() const { return m_barraInferior; }
    // Wide only (null when narrow).
    QWidget* atajos() const { return m_atajos; }

    // The checkout ("Cobrar", F12).
    void cobrar();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void construirCuerpo();
    QWidget* cuerpoEscritorio();
    QWidget* cuerpoCelular();
    ArticuloSearchField* nuevoBuscador(QWidget* padre);
    CartList* nuevoCarrito(QWidget* padre);
    QWidget* columnaDeOpciones(QWidget* padre);
    QWidget* filaDeTotal(QWidget* padre);
    QPushButton* botonDeCobro(QWidget* padre);
    void render();
    void renderCarrito(const QList<CartItem>& items);
    void seguirNuevaLinea();
    void ajustarBarraInferior();
    bool registrando() const;
    bool facturar() const;
    void registrar(QList<CartItem> items);
    void alCambiarVenta(const AsyncValue<std::optional<VentaModel>>& venta);
    void mostrarResultado(const VentaModel& venta);
    void imprimirTicketFiscal();
    void emparejarCelular();

    WidgetRef m_ref{this};
    TimerSource& m_timers;

    QString m_formaPago = QStringLiteral("efectivo");
    std::optional<ClienteModel> m_cliente;
    bool m_mercadoPagoConectado = false;
    bool m_facturaElectronica = true;

    // What the providers last gave.
    QList<CartItem> m_items;
    qint64 m_totalCarrito = 0;
    bool m_cargandoVenta = false;
    std::optional<bool> m_arcaActivo;  // none while the status loads
    bool m_arcaPrueba = false;
    std::optional<UserModel> m_usuario;
    qsizetype m_lineasVistas = 0;

    bool m_ancho = true;
    bool m_construido = false;
    FocoDeBusqueda m_foco;
    TimerHandle m_seguir;

    AppScaffold* m_marco;
    QToolButton* m_emparejar;
    QPointer<QWidget> m_cuerpo;
    ArticuloSearchField* m_buscador = nullptr;
    QWidget* m_zonaBusqueda = nullptr;
    CartList* m_carrito = nullptr;
    ClienteSelectorField* m_campoCliente = nullptr;
    QWidget* m_filaFactura = nullptr;
    Interruptor* m_interruptor = nullptr;
    QLabel* m_subtituloFactura = nullptr;
    FormaPagoSelector* m_selectorFormaPago = nullptr;
    FittedLabel* m_total = nullptr;
    QPushButton* m_cobrar = nullptr;
    Spinner* m_spinner = nullptr;
    QScrollArea* m_area = nullptr;
    QWidget* m_barraInferior = nullptr;
    QWidget* m_atajos = nullptr;
};
