/*
 * Builds the article form, fills it from the article being edited and turns what was typed into
 * the body sent to the backend. The constructor ends by recording the contents with
 * contenidoSinCodigo(), which abrirArticuloPropio() compares later to tell whether leaving would
 * lose work. guardar() checks the description, then the prices read by leerPrecios(), and only
 * then sends cuerpo(). Typed and scanned codes meet in buscarPorCodigo(), whose result fills blank
 * fields or leads to another article's page. Dates and the search flag live in members, so a
 * change to them needs its render method called afterwards.
 */
#include "screens/articulos/articulo_form_screen.h"

#include "core/formato/dinero.h"
#include "core/navigation/app_navigator.h"
#include "core/network/validation_errors.h"
#include "core/platform/clock.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/boton_de_variante.h"
#include "core/widgets/campo_desplegable.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/material_icon.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/selector_de_fecha.h"
#include "core/widgets/spinner.h"
#include "models/producto_lookup_result.h"
#include "providers/arca_providers.h"
#include "providers/articulos_providers.h"
#include "providers/base/plataforma_providers.h"
#include "screens/articulos/remote_scan_dialog.h"
#include "screens/comun/confirmacion_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace {

using R = AppTheme::Rol;
using C = AppTheme::Color;
using T = AppTextField::KeyboardType;

constexpr int kAnchoMaximoFormulario = 720;
// The days before and after today that the date picker offers: on 10 March 2025 it runs from 10
// March 2024 to 10 March 2027.
constexpr int kDiasAtras = 365;
constexpr int kDiasAdelante = 730;
// Compared letter by letter with the condition in the ARCA state; any other value keeps the VAT
// block hidden.
const QString kCondicionInscripto = QStringLiteral("responsable_inscripto");

AppTextField* campoDeArticulo(const QString& etiqueta, const char* nombre, T teclado, QWidget* padre) {
    return campoDeFormulario({.label = etiqueta, .keyboardType = teclado}, nombre, padre);
}

QLabel* notaDeCampo(const QString& texto, QWidget* padre) {
    auto* nota = etiquetaDeTema(texto, AppFonts::estilo(Texto::pequeno), R::textoSecundario, padre);
    nota->setWordWrap(true);
    nota->setContentsMargins(Espacio::m, 0, Espacio::m, 0);
    return nota;
}

// A row of the form in a new widget: no margins, `espacio` between its parts (its layout in `fila`).
QWidget* filaDeCampos(QWidget* padre, int espacio, QHBoxLayout*& fila) {
    // The widget owns the layout; `fila` only lends it to the caller for adding the parts.
    auto* w = new QWidget(padre);
    fila = filaSinMargenes(w, espacio);
    return w;
}

// A field with its note under it.
QWidget* conNota(AppTextField* campo, const QString& nota, QWidget* padre) {
    auto* w = new QWidget(padre);
    auto* col = columnaSinMargenes(w, Espacio::xs);
    // The field was created under another parent; from here on it belongs to the wrapper and is
    // shown, hidden and destroyed with it.
    campo->setParent(w);
    col->addWidget(campo);
    col->addWidget(notaDeCampo(nota, w));
    return w;
}

QToolButton* botonDeIcono(const QString& icono, const QString& ayuda, const char* nombre, QWidget* padre) {
    auto* b = new QToolButton(padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setToolTip(ayuda);
    // The colour is taken from the theme of `padre` at this moment and stays in the icon; nothing
    // here paints it again for another theme.
    b->setIcon(iconoMaterial(icono, AppTheme::color(padre, C::primario)));
    b->setIconSize(QSize(24, 24));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// The filled round button of the phone scan: the icon on the primary colour, paler while disabled.
class BotonDeEscaneo : public QToolButton {
public:
    explicit BotonDeEscaneo(QWidget* parent) : QToolButton(parent) {
        setObjectName(QStringLiteral("escanear"));
        setToolTip(QStringLiteral("Escanear con el celular"));
        setAccessibleName(QStringLiteral("Escanear con el celular"));
        setFixedSize(kLadoBotonDeEscaneo, kLadoBotonDeEscaneo);
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint the button when the pointer enters or leaves. paintEvent() picks its
        // colour from underMouse(), so without a repaint the old colour could stay.
        setAttribute(Qt::WA_Hover);
    }
    QSize sizeHint() const override { return {kLadoBotonDeEscaneo, kLadoBotonDeEscaneo}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // The hover colour needs an enabled button as well: a disabled one keeps the primary
        // colour at 0.38 opacity even under the pointer.
        p.setBrush(
            AppTheme::color(this, isEnabled() && underMouse() ? C::titulo : C::primario, isEnabled() ? 1.0 : 0.38));
        // One pixel is left free on each side, a circle 38 wide in the 40 pixel button, so that
        // its smoothed edge is not cut off.
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        p.setFont(fuenteIconos(22));
        p.setPen(AppTheme::color(this, C::sobrePrimario));
        // The icon is a character of the icon font, so the pen above gives its colour and the font
        // its size.
        p.drawText(rect(), Qt::AlignCenter, textoIconoMaterial(QStringLiteral("phone_android")));
    }

private:
    static constexpr int kLadoBotonDeEscaneo = 40;
};

// An absent text becomes an empty field; siNoVacio in cuerpo() goes the other way and leaves a
// blank field out of the body.
QString textoOpcional(const std::optional<QString>& t) { return t.value_or(QString()); }

// A whole number typed in a stock field; none when the text is not one.
std::optional<qint64> entero(const QString& texto) {
    bool ok = false;
    // Reads base 10 and accepts a sign, so "-3" gives -3. Text such as "12.5", an empty text or a
    // number beyond 64 bits clears `ok` and gives none.
    const qint64 n = texto.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// No date becomes an explicit null, so the key is present in the body either way; 9 March 2025 is
// written "2025-03-09".
Json fechaOJsonNulo(const std::optional<QDate>& d) {
    return d ? Json(d->toString(QStringLiteral("yyyy-MM-dd")).toStdString()) : Json(nullptr);
}

}  // namespace

QString ArticuloFormScreen::etiquetaDeAlicuota(double alicuota) { return numeroAr(alicuota) + QStringLiteral(" %"); }

// The sign is written apart from the digits because -50 / 100 is 0 and would lose it: -50 gives
// "-0.50". The cents are padded to two digits, so 1205 gives "12.05" and not "12.5".
QString ArticuloFormScreen::textoDePrecio(qint64 centavos) {
    const qint64 a = centavos < 0 ? -centavos : centavos;
    return (centavos < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 100) + QLatin1Char('.') +
           QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
}

// The base class is initialised before the members, so the title is chosen while `articulo` still
// holds its value; only then is it moved into m_articulo. The body relies on m_articulo being set,
// since construirStock() asks esEdicion() which fields to make.
ArticuloFormScreen::ArticuloFormScreen(std::optional<ArticuloModel> articulo, QWidget* parent)
    : PaginaDeFormulario({.objectName = QStringLiteral("ArticuloFormScreen"),
                          .titulo = articulo ? QStringLiteral("Editar artículo") : QStringLiteral("Nuevo artículo"),
                          .anchoMaximo = kAnchoMaximoFormulario,
                          .margen = Espacio::l,
                          .separacion = Espacio::m},
                         parent),
      m_articulo(std::move(articulo)) {
    QWidget* cuerpo = contenido();
    QVBoxLayout* col = columna();
    // The order of these calls is the order of the rows on the page. All of them must run before
    // the filling below, which writes to the fields they create.
    m_descripcion = campoDeArticulo(QStringLiteral("Descripción"), "descripcion", T::text, cuerpo);
    col->addWidget(m_descripcion);
    col->addWidget(construirCodigo(cuerpo));
    m_marca = campoDeArticulo(QStringLiteral("Marca"), "marca", T::text, cuerpo);
    m_rubro = campoDeArticulo(QStringLiteral("Rubro"), "rubro", T::text, cuerpo);
    m_imagenUrl = campoDeArticulo(QStringLiteral("URL de imagen"), "imagenUrl", T::url, cuerpo);
    col->addWidget(m_marca);
    col->addWidget(m_rubro);
    col->addWidget(m_imagenUrl);
    col->addWidget(construirPrecios(cuerpo));
    col->addWidget(construirPromocion(cuerpo));
    col->addWidget(construirStock(cuerpo));
    col->addWidget(construirIva(cuerpo));
    m_guardar = agregarBotonPrincipal(QStringLiteral("Guardar"), [this] { guardar(); });

    if (m_articulo) {
        const ArticuloModel& a = *m_articulo;
        m_descripcion->setText(a.descripcion);
        m_codigoBarras->setText(textoOpcional(a.codigoBarras));
        m_marca->setText(textoOpcional(a.marca));
        m_rubro->setText(textoOpcional(a.rubro));
        m_imagenUrl->setText(textoOpcional(a.imagenUrl));
        m_precioCosto->setText(textoDePrecio(a.precioCosto));
        m_precioVenta->setText(textoDePrecio(a.precioVenta));
        // Absent optional values leave their field blank, which is also how leerPrecios() and
        // cuerpo() read "none".
        if (a.precioPromocional) m_precioPromocional->setText(textoDePrecio(*a.precioPromocional));
        if (a.stockMinimo) m_stockMinimo->setText(QString::number(*a.stockMinimo));
        // Only the day is kept: the form picks, shows and sends dates without a time.
        if (a.promocionDesde) m_desde = a.promocionDesde->date();
        if (a.promocionHasta) m_hasta = a.promocionHasta->date();
        m_alicuotaIva = a.alicuotaIva;
    }
    // The selector shows 21 for a rate it does not offer; the rate itself stays until an option is picked.
    int indice = 0;
    // Comparing doubles exactly works here because the items carry the numbers of kAlicuotas
    // themselves, and each of those has an exact binary form. A rate of 10.5 gives index 1; a rate
    // of 19 matches nothing and leaves 0.
    for (int i = 0; i < m_iva->count(); ++i)
        if (m_iva->itemData(i).toDouble() == m_alicuotaIva) indice = i;
    m_iva->setCurrentIndex(indice);
    // QComboBox emits activated only when the user picks an item, not for setCurrentIndex(). That
    // keeps a rate missing from the list from being overwritten just by opening the article.
    connect(m_iva, &QComboBox::activated, this, [this](int i) { m_alicuotaIva = m_iva->itemData(i).toDouble(); });

    renderFechas();
    renderBusqueda();
    // Must follow all the filling above. Taken earlier, the article's own values would count as
    // changes, and opening another article would ask for confirmation with nothing typed.
    m_contenidoInicial = contenidoSinCodigo();
    connect(this, &Screen::ocupadoChanged, m_escanear, [this](bool ocupado) { m_escanear->setEnabled(!ocupado); });
    // While the state is loading, a value it may still carry is ignored and the block is hidden,
    // as it is when there is no value. Only the visibility changes: m_alicuotaIva keeps its rate
    // and cuerpo() sends it either way.
    m_ref.watch(arcaEstadoProvider, [this](const AsyncValue<ArcaEstado>& estado) {
        const ArcaEstado* e = estado.isLoading() ? nullptr : estado.valueOrNull();
        m_bloqueIva->setVisible(e && e->condicionIva == kCondicionInscripto);
    });
}

// Enter in the field, the search button and the phone scan all end in buscarPorCodigo(). The
// search button and the spinner share the end of the row, and renderBusqueda() shows one of them
// at a time.
QWidget* ArticuloFormScreen::construirCodigo(QWidget* padre) {
    QHBoxLayout* fila = nullptr;
    QWidget* w = filaDeCampos(padre, Espacio::s, fila);
    m_codigoBarras = campoDeArticulo(QStringLiteral("Código de barras"), "codigoBarras", T::text, w);
    m_codigoBarras->setOnSubmitted([this](const QString& texto) { buscarPorCodigo(texto); });
    fila->addWidget(m_codigoBarras, 1);
    m_escanear = new BotonDeEscaneo(w);
    connect(m_escanear, &QToolButton::clicked, this, [this] { escanearConCelular(); });
    fila->addWidget(m_escanear);
    m_buscar = botonDeIcono(QStringLiteral("search"), QStringLiteral("Buscar datos por código"), "buscarCodigo", w);
    connect(m_buscar, &QToolButton::clicked, this, [this] { buscarPorCodigo(m_codigoBarras->text()); });
    fila->addWidget(m_buscar);
    m_buscandoSpinner = new Spinner(20, w);
    m_buscandoSpinner->setObjectName(QStringLiteral("buscandoCodigo"));
    fila->addWidget(m_buscandoSpinner);
    return w;
}

QWidget* ArticuloFormScreen::construirPrecios(QWidget* padre) {
    QHBoxLayout* fila = nullptr;
    QWidget* w = filaDeCampos(padre, Espacio::m, fila);
    m_precioCosto = campoDeArticulo(QStringLiteral("Precio costo"), "precioCosto", T::decimal, w);
    m_precioVenta = campoDeArticulo(QStringLiteral("Precio venta"), "precioVenta", T::decimal, w);
    fila->addWidget(m_precioCosto, 1);
    fila->addWidget(m_precioVenta, 1);
    return w;
}

QWidget* ArticuloFormScreen::construirPromocion(QWidget* padre) {
    auto* w = new QWidget(padre);
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, Espacio::s, 0, 0);
    col->setSpacing(Espacio::m);
    col->addWidget(
        etiquetaDeTema(QStringLiteral("Promoción / descuento"), AppFonts::estilo(Texto::encabezado), R::titulo, w));
    m_precioPromocional =
        campoDeArticulo(QStringLiteral("Precio promocional (opcional)"), "precioPromocional", T::decimal, w);
    col->addWidget(conNota(m_precioPromocional, QStringLiteral("Debe ser menor al precio de venta"), w));

    auto* fechas = new QHBoxLayout;
    fechas->setSpacing(Espacio::m);
    // The two date buttons start without text; renderFechas() writes it, first at the end of the
    // constructor and then after each change of a date.
    m_desdeBoton = botonDeVariante(QString(), "contorno", "vigenciaDesde", w);
    m_hastaBoton = botonDeVariante(QString(), "contorno", "vigenciaHasta", w);
    connect(m_desdeBoton, &QPushButton::clicked, this, [this] { elegirFecha(true); });
    connect(m_hastaBoton, &QPushButton::clicked, this, [this] { elegirFecha(false); });
    fechas->addWidget(m_desdeBoton, 1);
    fechas->addWidget(m_hastaBoton, 1);
    col->addLayout(fechas);
    m_quitarFechas = botonDeVariante(QStringLiteral("Quitar fechas"), "texto", "quitarFechas", w);
    // Clearing both dates also hides this button, since setFechas() calls renderFechas().
    connect(m_quitarFechas, &QPushButton::clicked, this, [this] { setFechas(std::nullopt, std::nullopt); });
    col->addWidget(m_quitarFechas, 0, Qt::AlignRight);
    return w;
}

QWidget* ArticuloFormScreen::construirStock(QWidget* padre) {
    QHBoxLayout* fila = nullptr;
    QWidget* w = filaDeCampos(padre, Espacio::m, fila);
    // The initial stock is asked only for a new article. While editing, m_stockInicial stays null,
    // which contenidoSinCodigo() and cuerpo() check before using it.
    if (!esEdicion()) {
        m_stockInicial = campoDeArticulo(QStringLiteral("Stock inicial (opcional)"), "stockInicial", T::number, w);
        fila->addWidget(m_stockInicial, 1, Qt::AlignTop);
    }
    m_stockMinimo = campoDeArticulo(QStringLiteral("Stock mínimo (opcional)"), "stockMinimo", T::number, w);
    auto* minimo = conNota(m_stockMinimo, QStringLiteral("Avisa cuando quedan esta cantidad o menos"), w);
    fila->addWidget(minimo, 1, Qt::AlignTop);
    return w;
}

QWidget* ArticuloFormScreen::construirIva(QWidget* padre) {
    m_bloqueIva = new QWidget(padre);
    m_bloqueIva->setObjectName(QStringLiteral("bloqueIva"));
    auto* col = columnaSinMargenes(m_bloqueIva, Espacio::xs);
    m_iva = new CampoDesplegable(QStringLiteral("IVA incluido en el precio"), m_bloqueIva);
    m_iva->setObjectName(QStringLiteral("alicuotaIva"));
    // Each item carries its rate as data, so the label can change without affecting what is saved.
    // The first item, 21, is the index the constructor falls back on.
    for (double a : kAlicuotas) m_iva->addItem(etiquetaDeAlicuota(a), a);
    col->addWidget(m_iva);
    col->addWidget(notaDeCampo(QStringLiteral("Para la factura electrónica A y B"), m_bloqueIva));
    // Hidden until the ARCA state watched in the constructor says otherwise, so the selector does
    // not flash up for a business that has no use for it.
    m_bloqueIva->setVisible(false);
    return m_bloqueIva;
}

void ArticuloFormScreen::renderFechas() {
    const QString formato = QStringLiteral("dd/MM/yyyy");
    m_desdeBoton->setText(m_desde ? QStringLiteral("Desde: ") + m_desde->toString(formato)
                                  : QStringLiteral("Vigencia desde"));
    m_hastaBoton->setText(m_hasta ? QStringLiteral("Hasta: ") + m_hasta->toString(formato)
                                  : QStringLiteral("Vigencia hasta"));
    // One date is enough to show the button, because a promotion may have only a start or only an
    // end.
    m_quitarFechas->setVisible(m_desde || m_hasta);
}

void ArticuloFormScreen::renderBusqueda() {
    m_buscar->setVisible(!m_buscando);
    m_buscar->setEnabled(!m_buscando);
    m_buscandoSpinner->setVisible(m_buscando);
}

// Returns the values in a fixed order, so two lists can be compared whole. A missing field adds an
// empty text to keep the positions. Texts are taken untrimmed, so an added space counts as a
// change, while typing something and deleting it again does not.
QStringList ArticuloFormScreen::contenidoSinCodigo() const {
    QStringList c;
    for (const AppTextField* campo : {m_descripcion, m_marca, m_rubro, m_imagenUrl, m_precioCosto, m_precioVenta,
                                      m_precioPromocional, m_stockInicial, m_stockMinimo})
        c << (campo ? campo->text() : QString());
    const QString formato = QStringLiteral("yyyy-MM-dd");
    c << (m_desde ? m_desde->toString(formato) : QString()) << (m_hasta ? m_hasta->toString(formato) : QString())
      << QString::number(m_alicuotaIva);
    return c;
}

void ArticuloFormScreen::setFechas(std::optional<QDate> desde, std::optional<QDate> hasta) {
    m_desde = desde;
    m_hasta = hasta;
    renderFechas();
}

// Reads all three fields before deciding, so every unreadable price is marked in one go rather
// than one per attempt. Since `leer` returns none both for a blank field and for a refused one,
// `legibles` is what tells them apart.
std::optional<ArticuloFormScreen::Precios> ArticuloFormScreen::leerPrecios() {
    // Blank is 0 for the cost and the sale price, none for the promotion; a text the reader refuses is marked.
    bool legibles = true;
    auto leer = [&legibles](AppTextField* campo) -> std::optional<qint64> {
        if (campo->text().trimmed().isEmpty()) {
            // A blank field is acceptable, so an error left by an earlier attempt is removed.
            campo->setErrorText(QString());
            return std::nullopt;
        }
        const std::optional<qint64> c = parsePrecio(campo->text());
        campo->setErrorText(c ? QString() : kPrecioIlegible);
        if (!c) legibles = false;
        return c;
    };
    Precios p;
    // An unreadable cost also becomes 0 here, but that value never leaves the method: `legibles`
    // is false by then and the whole result is dropped below.
    p.costo = leer(m_precioCosto).value_or(0);
    p.venta = leer(m_precioVenta).value_or(0);
    p.promocional = leer(m_precioPromocional);
    if (!legibles) return std::nullopt;
    return p;
}

// Expects prices that leerPrecios() has accepted. Blank optional texts are left out of the body,
// while the promotional price, the dates and the minimum stock keep their keys and go as null when
// there is none. Prices travel as whole cents.
Json ArticuloFormScreen::cuerpo(const Precios& precios) const {
    Json b = Json::object();
    b["descripcion"] = m_descripcion->text().trimmed().toStdString();
    auto siNoVacio = [&b](const char* clave, const AppTextField* campo) {
        const QString t = campo->text().trimmed();
        if (!t.isEmpty()) b[clave] = t.toStdString();
    };
    siNoVacio("codigo_barras", m_codigoBarras);
    siNoVacio("marca", m_marca);
    siNoVacio("rubro", m_rubro);
    siNoVacio("imagen_url", m_imagenUrl);
    b["precio_costo"] = precios.costo;
    b["precio_venta"] = precios.venta;
    b["precio_promocional"] = precios.promocional ? Json(*precios.promocional) : Json(nullptr);
    b["promocion_desde"] = fechaOJsonNulo(m_desde);
    b["promocion_hasta"] = fechaOJsonNulo(m_hasta);
    // The key is sent only for a new article whose initial stock was typed; a blank field does not
    // turn into a stock of 0.
    if (m_stockInicial && !m_stockInicial->text().trimmed().isEmpty())
        b["stock_inicial"] = entero(m_stockInicial->text().trimmed()).value_or(0);
    const std::optional<qint64> minimo = entero(m_stockMinimo->text().trimmed());
    b["stock_minimo"] = minimo ? Json(*minimo) : Json(nullptr);
    b["alicuota_iva"] = m_alicuotaIva;
    return b;
}

void ArticuloFormScreen::guardar() {
    // A second press while the page is busy is dropped, so one form does not send two saves at
    // once.
    if (ocupado()) return;
    if (m_descripcion->text().trimmed().isEmpty()) {
        mostrarSnack(QStringLiteral("La descripción es obligatoria"));
        return;
    }
    const std::optional<Precios> precios = leerPrecios();
    if (!precios) return;
    // Equal prices are refused too: with a sale price of 1000 cents, 1000 is rejected and 999
    // passes. A blank sale price counts as 0, so a promotional price of 0 or more is refused with
    // it.
    if (precios->promocional && *precios->promocional >= precios->venta) {
        mostrarSnack(QStringLiteral("El precio promocional debe ser menor al precio de venta"));
        return;
    }
    const ArticulosRepository& repo = m_ref.read(articulosRepositoryProvider);
    // The id decides between updating and creating. It is copied into the reload below, which
    // therefore does not need the page that is being closed.
    const std::optional<QString> id = m_articulo ? std::optional<QString>(m_articulo->id) : std::nullopt;
    guardarYCerrar(this, m_ref, id ? repo.actualizar(*id, cuerpo(*precios)) : repo.crear(cuerpo(*precios)),
                   {.recargar =
                        [id](ProviderContainer& c) {
                            // A new article has no detail to read again, but the catalogue changes
                            // in both cases.
                            if (id) c.invalidate(articuloDetailProvider(*id));
                            c.invalidate(articulosListProvider);
                        }},
                   [this](const std::exception_ptr& error) {
                       mostrarSnack(QStringLiteral("Error al guardar: ") + mensajeDeFalloDeSolicitud(error));
                   });
}

// Ignores a blank code. Otherwise it raises the search flag, asks the backend, and ends in one of
// four ways: nothing found, an article of the business, product data to fill in, or an error.
void ArticuloFormScreen::buscarPorCodigo(const QString& texto) {
    const QString codigo = texto.trimmed();
    if (codigo.isEmpty()) return;
    m_buscando = true;
    renderBusqueda();
    auto terminar = [this] {
        m_buscando = false;
        renderBusqueda();
    };
    alTerminar(
        m_ref.read(articulosRepositoryProvider).buscarPorCodigo(codigo),
        [this, terminar](const std::optional<ProductoLookupResult>& r) {
            // Runs ahead of the branches because abrirArticuloPropio() may put another page in
            // place of this one, and `terminar` still touches this page's widgets.
            terminar();
            if (!r) {
                mostrarSnack(QStringLiteral("No se encontró información para este código."));
            } else if (r->esArticuloPropio()) {
                abrirArticuloPropio(*r->articulo);
            } else {
                // Fills only fields that are blank, so what the user typed wins: with a brand
                // already written, the brand found is ignored. The category and the prices are not
                // touched.
                auto completar = [](AppTextField* campo, const std::optional<QString>& valor) {
                    if (valor && campo->text().trimmed().isEmpty()) campo->setText(*valor);
                };
                completar(m_descripcion, r->descripcion);
                completar(m_marca, r->marca);
                completar(m_imagenUrl, r->imagenUrl);
                mostrarSnack(QStringLiteral("Datos completados automáticamente."));
            }
        },
        [this, terminar](const QString& error) {
            terminar();
            mostrarSnack(QStringLiteral("Error al buscar el código: ") + error);
        });
}

void ArticuloFormScreen::abrirArticuloPropio(const ArticuloModel& propio) {
    // A scanner ends each code with Enter: the article's own code leaves the page as it is.
    if (m_articulo && m_articulo->id == propio.id) return;
    // Keeps its own copy of the article, because the answer to the question below arrives after
    // this method has returned and the reference may no longer be valid. Without a navigator it
    // does nothing.
    auto abrir = [this, propio] {
        if (AppNavigator* nav = navegador()) nav->replace(this, new ArticuloFormScreen(propio));
    };
    // The barcode is left out of the comparison: it was just entered to make this search, and
    // counting it would ask for confirmation each time.
    if (contenidoSinCodigo() == m_contenidoInicial) {
        abrir();
        return;
    }
    const QString pregunta =
        QStringLiteral("Ese código es de «%1». ¿Abrirlo? Se pierden los cambios sin guardar.").arg(propio.descripcion);
    alTerminar(ConfirmacionDialog::pedir(this, QString(), pregunta, QStringLiteral("Abrir"),
                                         QStringLiteral("Seguir editando")),
               [abrir](bool abrirlo) {
                   if (abrirlo) abrir();
               });
}

void ArticuloFormScreen::escanearConCelular() {
    DialogHost* host = dialogos();
    if (!host) return;
    alTerminar(host->mostrarPara<QString>(new RemoteScanDialog), [this](const std::optional<QString>& codigo) {
        // No code means the dialog ended without one; the field then keeps its text and no search
        // starts.
        if (!codigo) return;
        m_codigoBarras->setText(*codigo);
        // A scanned code is searched at once, just like a typed one confirmed with Enter.
        buscarPorCodigo(*codigo);
    });
}

void ArticuloFormScreen::elegirFecha(bool desde) {
    DialogHost* host = dialogos();
    if (!host) return;
    // Today comes from the clock provider, in local time, so the range follows whatever clock is
    // installed there.
    const QDate hoy = m_ref.read(relojProvider).nowLocal().date();
    const std::optional<QDate>& actual = desde ? m_desde : m_hasta;
    // The picker opens on the date already chosen, or on today when there is none.
    alTerminar(host->mostrarPara<QDate>(
                   new SelectorDeFecha(actual.value_or(hoy), hoy.addDays(-kDiasAtras), hoy.addDays(kDiasAdelante))),
               [this, desde](const std::optional<QDate>& elegida) {
                   // Leaving the picker without a date keeps the earlier one; removing dates is
                   // the job of "Quitar fechas".
                   if (!elegida) return;
                   if (desde)
                       m_desde = *elegida;
                   else
                       m_hasta = *elegida;
                   renderFechas();
               });
}
