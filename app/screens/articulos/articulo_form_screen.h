#pragma once
// "Nuevo artículo" / "Editar artículo": the article's texts, prices, promotion, stock and VAT rate, filled by
// hand, by a lookup of the barcode at the backend, or by a code scanned on the paired phone. A save reloads
// the catalogue (and the edited article) and closes the page; a lookup that finds another article of the business
// puts its edit page in place of this one, after asking when something besides the code was changed here.
#include "core/json/json.h"
#include "core/state/widget_ref.h"
#include "models/articulo_model.h"
#include "screens/comun/pagina_de_formulario.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

class AppTextField;
class CampoDesplegable;
class PrimaryButton;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;
class Spinner;

class ArticuloFormScreen : public PaginaDeFormulario {
    Q_OBJECT
public:
    explicit ArticuloFormScreen(std::optional<ArticuloModel> articulo = std::nullopt, QWidget* parent = nullptr);

    static inline const QString kPrecioIlegible = QStringLiteral("Revisá el precio.");
    // The VAT rates offered, in this order.
    static constexpr double kAlicuotas[] = {21.0, 10.5, 27.0, 5.0, 2.5, 0.0};
    // "21 %", "10,5 %".
    static QString etiquetaDeAlicuota(double alicuota);
    // Cents as the field shows them: a point and two decimals, no thousands separator (123456 -> "1234.56").
    static QString textoDePrecio(qint64 centavos);

    bool esEdicion() const { return m_articulo.has_value(); }
    const std::optional<ArticuloModel>& articulo() const { return m_articulo; }

    AppTextField* descripcion() const { return m_descripcion; }
    AppTextField* codigoBarras() const { return m_codigoBarras; }
    AppTextField* marca() const { return m_marca; }
    AppTextField* rubro() const { return m_rubro; }
    AppTextField* imagenUrl() const { return m_imagenUrl; }
    AppTextField* precioCosto() const { return m_precioCosto; }
    AppTextField* precioVenta() const { return m_precioVenta; }
    AppTextField* precioPromocional() const { return m_precioPromocional; }
    AppTextField* stockInicial() const { return m_stockInicial; }  // null while editing
    AppTextField* stockMinimo() const { return m_stockMinimo; }
    // Shown only for a business that is "responsable_inscripto".
    CampoDesplegable* selectorIva() const { return m_iva; }
    PrimaryButton* botonGuardar() const { return m_guardar; }

    const std::optional<QDate>& promocionDesde() const { return m_desde; }
    const std::optional<QDate>& promocionHasta() const { return m_hasta; }
    double alicuotaIva() const { return m_alicuotaIva; }
    bool buscando() const { return m_buscando; }

    void guardar();
    void buscarPorCodigo(const QString& codigo);
    void escanearConCelular();
    void elegirFecha(bool desde);
    void setFechas(std::optional<QDate> desde, std::optional<QDate> hasta);

private:
    QWidget* construirCodigo(QWidget* padre);
    QWidget* construirPrecios(QWidget* padre);
    QWidget* construirPromocion(QWidget* padre);
    QWidget* construirStock(QWidget* padre);
    QWidget* construirIva(QWidget* padre);
    void renderFechas();
    void renderBusqueda();
    // What the page holds besides the barcode, to tell whether anything was changed since it opened.
    QStringList contenidoSinCodigo() const;
    void abrirArticuloPropio(const ArticuloModel& propio);
    // The prices read, each field's error shown; none when one of them is refused.
    struct Precios {
        qint64 costo = 0;
        qint64 venta = 0;
        std::optional<qint64> promocional;
    };
    std::optional<Precios> leerPrecios();
    Json cuerpo(const Precios& precios) const;

    std::optional<ArticuloModel> m_articulo;
    std::optional<QDate> m_desde;
    std::optional<QDate> m_hasta;
    double m_alicuotaIva = ArticuloModel::kAlicuotaIvaPorDefecto;
    bool m_buscando = false;
    QStringList m_contenidoInicial;

    AppTextField* m_descripcion;
    AppTextField* m_codigoBarras;
    AppTextField* m_marca;
    AppTextField* m_rubro;
    AppTextField* m_imagenUrl;
    AppTextField* m_precioCosto;
    AppTextField* m_precioVenta;
    AppTextField* m_precioPromocional;
    AppTextField* m_stockInicial = nullptr;
    AppTextField* m_stockMinimo;
    QToolButton* m_escanear;
    QToolButton* m_buscar;
    Spinner* m_buscandoSpinner;
    QPushButton* m_desdeBoton;
    QPushButton* m_hastaBoton;
    QPushButton* m_quitarFechas;
    QWidget* m_bloqueIva;
    CampoDesplegable* m_iva;
    PrimaryButton* m_guardar;
    WidgetRef m_ref{this};
};
