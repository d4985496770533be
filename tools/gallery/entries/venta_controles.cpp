// The sale-entry controls and the pickers with fixture data: the article search with its results (found in
// a local copy of the catalogue: the backend's address is a closed port), the cart lines in both layouts,
// the quantity dialog, the customer field with its dialogs and the payment selector in its forms.
#include "contenedor_de_entrada.h"
#include "core/widgets/disposicion.h"
#include "gallery.h"

#include "core/offline/app_database.h"
#include "core/offline/local_articulos.h"
#include "core/offline/sql_batch.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/campo_de_busqueda.h"
#include "core/widgets/dialog_host.h"
#include "providers/articulos_providers.h"
#include "providers/base/plataforma_providers.h"
#include "screens/comun/articulo_search_field.h"
#include "screens/pos/cart_list.h"
#include "screens/comun/cliente_selector_field.h"
#include "screens/comun/forma_pago_selector.h"
#include "screens/remitos/item_cantidad_dialog.h"

#include <QCoro/QCoroTask>
#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <memory>

namespace {

// Shows the sale-entry controls with fixture articles and customers built by articulo, carrito and
// cliente, framed by pagina and titled by rotulo. Entries whose widgets lean on providers create a
// ContenedorDeEntrada on the window before those widgets; the cart and quantity entries do without
// one and take their data as arguments. The callbacks are empty, so a choice made in a control
// goes nowhere. The article search is registered by hand because it also needs a readiness check:
// it fills a local catalogue, imitates typing and is ready once four results are in.
ArticuloModel articulo(const char* id, const char* descripcion, qint64 venta,
                       std::optional<qint64> promo = std::nullopt, std::optional<qint64> stock = std::nullopt) {
    ArticuloModel a;
    a.id = QString::fromLatin1(id);
    a.descripcion = QString::fromUtf8(descripcion);
    // Whole-number division: 1250000 gives 625000, and an odd price would lose its half.
    a.precioCosto = venta / 2;
    a.precioVenta = venta;
    // The price in force. With a sale price of 520000 and a promo of 459900, precio is 459900 and
    // precioVenta stays 520000. CatalogoLocal relies on this pair: it stores precio as the
    // promotional price when promocionVigente is set.
    a.precio = promo.value_or(venta);
    a.promocionVigente = promo.has_value();
    // No value means the stock is unknown, which is not the same as a stock of 0.
    a.stockActual = stock;
    return a;
}

// Counts of one and of several, so a line's amount can differ from its unit price: 3 at 1250000
// make 3750000 and 2 at 675050 make 1350100. The four lines add up to 10385000.
QList<CartItem> carrito() {
    return {{articulo("a1", "Alimento Nutrican adulto perro 15 kg", 4895000), 1},
            {articulo("a2", "Pipeta antipulgas gato 4 a 8 kg", 1250000), 3},
            {articulo("a3", "Collar reforzado rojo talle M", 675050), 2},
            {articulo("a4", "Shampoo neutro 500 ml", 389900), 1}};
}

ClienteModel cliente(const char* id, const char* nombre, const char* dni = nullptr) {
    ClienteModel c;
    c.id = QString::fromLatin1(id);
    c.nombre = QString::fromUtf8(nombre);
    c.condicionIva = QStringLiteral("consumidor_final");
    // A null document leaves the model's field as it was constructed, so a customer without one
    // can be shown too.
    if (dni) c.dniCuit = QString::fromLatin1(dni);
    return c;
}

// A page with a margin of 20 holding `contenido` at the top.
QWidget* pagina(QWidget* contenido, bool estirar = false) {
    auto* p = new QWidget;
    auto* col = new QVBoxLayout(p);
    col->setContentsMargins(20, 20, 20, 20);
    // With estirar the content itself gets the spare height, which lists and scroll areas need;
    // otherwise it keeps its own height and the stretch below takes the rest.
    col->addWidget(contenido, estirar ? 1 : 0);
    if (!estirar) col->addStretch(1);
    return p;
}

QLabel* rotulo(const QString& texto) {
    auto* l = new QLabel(texto);
    l->setFont(AppFonts::font(13, 700));
    AppTheme::aplicarRol(l, AppTheme::Rol::textoSecundario);
    return l;
}

// The local copy of the catalogue that the search finds when the backend gives no answer; it lives with the
// entry's window.
class CatalogoLocal : public QObject {
public:
    // The window is the QObject parent and deletes this object, so the entry keeps no pointer to
    // it. The rows are written here in the constructor, before the search field exists.
    explicit CatalogoLocal(QWidget* ventana) : QObject(ventana) {
        SqlBatch lote;
        int n = 0;
        // One article for each case of a result row: a plain price with stock 14, a promotion, an
        // unknown stock and a stock of 0.
        for (const auto& a : {articulo("c1", "Collar reforzado rojo talle M", 675050, std::nullopt, 14),
                              articulo("c2", "Collar antipulgas gato", 520000, 459900, 6),
                              articulo("c3", "Collar de cuero perro grande", 1190000),
                              articulo("c4", "Collar luminoso LED", 849900, std::nullopt, 0)}) {
            auto fila = LocalArticulosCompanion::insert(a.id, a.descripcion, a.precioCosto, a.precioVenta);
            if (a.promocionVigente) {
                fila.precioPromocional = a.precio;
                // The dates are counted from the container's fixed time and not from the
                // machine's, so the promotion runs from a day before it to ten days after it on
                // whatever day the gallery is opened.
                fila.promocionDesde = gallery::ContenedorDeEntrada::kAhora.addDays(-1);
                fila.promocionHasta = gallery::ContenedorDeEntrada::kAhora.addDays(10);
            }
            // Written only when known: c3 leaves the column out, while c4 stores a real 0.
            if (a.stockActual) fila.stockActual = *a.stockActual;
            // The counter goes up before use, so the codes run from 779000111 to 779000114 and no
            // two rows share one.
            fila.codigoBarras = QStringLiteral("77900011%1").arg(++n);
            lote.insertOrReplace(db->localArticulos(), fila);
        }
        // Blocks until the batch has finished. Without the wait the search could run against a
        // catalogue that is still empty.
        QCoro::waitFor(db->batch(std::move(lote)));
    }
    std::vector<Override> overrides() const {
        // The lambda takes its own share of the database instead of capturing this, so the
        // repository it builds does not depend on this object for the pointer.
        auto base = db;
        return {articulosRepositoryProvider.overrideWith([base](Ref& ref) {
            return ArticulosRepository(
                ArticulosApiService(std::make_shared<ApiClient>(gallery::kSinRespuesta)), base,
                [] { return std::optional<QString>(QStringLiteral("t-galeria")); }, ref.watchShared(relojProvider));
        })};
    }

private:
    // Must be declared before db, whose initializer reads this folder's path. Members are
    // destroyed in reverse order, so this object lets go of the database before the folder is
    // removed.
    QTemporaryDir m_dir;
    std::shared_ptr<AppDatabase> db = std::make_shared<AppDatabase>(DatabaseConnection::inFolder(m_dir.path()));
};

// Ready when the field holds exactly the four articles of CatalogoLocal, all of which have
// "Collar" in their description. A null page or one without the field counts as not ready. Adding
// an article there that matches the search means changing this number as well.
bool conResultados(QWidget* p) {
    auto* campo = p ? p->findChild<ArticuloSearchField*>() : nullptr;
    return campo && campo->resultados().size() == 4;
}

const gallery::Registro registroBusqueda({QStringLiteral("venta-busqueda-articulos"),
                                          [](QWidget* ventana) -> QWidget* {
                                              auto* catalogo = new CatalogoLocal(ventana);
                                              // The overrides have to be in place before the field
                                              // searches, or it would not reach the local
                                              // catalogue.
                                              new gallery::ContenedorDeEntrada(ventana, catalogo->overrides());
                                              auto* campo = new ArticuloSearchField([](const ArticuloModel&) {});
                                              campo->caja()->setText(QStringLiteral("collar"));
                                              // Setting the text from code does not emit
                                              // textEdited, which is kept for the user's typing,
                                              // so it is emitted by hand to start the search.
                                              emit campo->caja()->textEdited(campo->caja()->text());
                                              return pagina(campo);
                                          },
                                          conResultados});

}  // namespace

GALLERY_ENTRY("venta-busqueda-buscando", ventana) {
    new gallery::ContenedorDeEntrada(ventana, {});
    auto* campo = new ArticuloSearchField([](const ArticuloModel&) {});
    campo->caja()->setText(QStringLiteral("7790001"));
    // The busy state is switched on directly, so the picture does not depend on catching a search
    // halfway.
    campo->caja()->setBuscando(true);
    return pagina(campo);
}

GALLERY_ENTRY("venta-carrito", ventana) {
    auto* marco = new QFrame;
    marco->setProperty("tarjeta", true);
    auto* col = new QVBoxLayout(marco);
    col->setContentsMargins(8, 8, 8, 8);
    col->addWidget(new CartList(
        carrito(), [](const QString&, qint64) {}, [](const QString&) {}, false));
    // Stretched, so the card takes the height of the page and not just that of its lines.
    return pagina(marco, true);
}

GALLERY_ENTRY("venta-carrito-vacio", ventana) {
    return pagina(new CartList(
                      {}, [](const QString&, qint64) {}, [](const QString&) {}, false),
                  true);
}

GALLERY_ENTRY("venta-carrito-compacto", ventana) {
    auto* area = new QScrollArea;
    // Lets the list follow the width of the area; otherwise it would keep its own size inside it.
    area->setWidgetResizable(true);
    area->setWidget(new CartList(
        carrito(), [](const QString&, qint64) {}, [](const QString&) {}, true));
    return pagina(area, true);
}

// The dialog receives the article twice, with the same id and price: in full as its first argument
// and with the short name "Pipeta" inside the draft, which starts at a quantity of 3.
GALLERY_ENTRY("venta-cantidad-dialogo", ventana) {
    QWidget* p = pagina(new CartList(
                            carrito(), [](const QString&, qint64) {}, [](const QString&) {}, false),
                        true);
    (void)DialogHost::of(ventana)->mostrar(
        new ItemCantidadDialog(articulo("a2", "Pipeta antipulgas gato 4 a 8 kg", 1250000),
                               ItemCantidadDraft{articulo("a2", "Pipeta", 1250000), 3}));
    return p;
}

GALLERY_ENTRY("venta-selectores", ventana) {
    new gallery::ContenedorDeEntrada(ventana, {});
    auto* contenido = new QWidget;
    auto* col = columnaSinMargenes(contenido, 12);
    col->addWidget(rotulo(QStringLiteral("Cliente: consumidor final y con cliente")));
    col->addWidget(new ClienteSelectorField(std::nullopt, [](const std::optional<ClienteModel>&) {}));
    // The same control as the one above, now with a customer already chosen, so both states can be
    // compared on one page.
    col->addWidget(new ClienteSelectorField(cliente("c1", "Ana Gómez", "27-28123456-3"),
                                            [](const std::optional<ClienteModel>&) {}));
    const QStringList todas{QStringLiteral("efectivo"), QStringLiteral("tarjeta"), QStringLiteral("transferencia"),
                            QStringLiteral("mercado_pago"), QStringLiteral("cuenta_corriente")};
    col->addSpacing(8);
    col->addWidget(rotulo(QStringLiteral("Forma de pago del punto de venta (chips)")));
    col->addWidget(new FormaPagoSelector(
        QStringLiteral("tarjeta"), [](const QString&) {}, todas, true));
    col->addWidget(rotulo(QStringLiteral("Compra: tres formas (segmentos)")));
    // A shorter list with the last argument false, where the selector above has it true.
    col->addWidget(new FormaPagoSelector(
        QStringLiteral("efectivo"), [](const QString&) {},
        {QStringLiteral("efectivo"), QStringLiteral("tarjeta"), QStringLiteral("cuenta_corriente")}, false));
    col->addWidget(rotulo(QStringLiteral("Cinco formas sin preferir chips (segmentos desde 700 de ancho)")));
    // The same five forms as in the first selector; apart from the chosen form only the last
    // argument changes, so a difference in shape comes from it.
    col->addWidget(new FormaPagoSelector(
        QStringLiteral("mercado_pago"), [](const QString&) {}, todas, false));
    return pagina(contenido);
}

GALLERY_ENTRY("venta-cliente-buscador", ventana) {
    new gallery::ContenedorDeEntrada(ventana, {});
    QWidget* p = pagina(new ClienteSelectorField(std::nullopt, [](const std::optional<ClienteModel>&) {}));
    auto* buscador = new ClienteBuscadorDialog([](const std::optional<ClienteModel>&) {});
    buscador->caja()->setText(QStringLiteral("gó"));
    // The results are handed over directly, so no search has to answer. They mix customers with
    // and without a document, and "Gomez" without its accent next to "Gómez".
    buscador->mostrar({cliente("c1", "Ana Gómez", "27-28123456-3"), cliente("c2", "Martín Gómez"),
                       cliente("c3", "Gómez Agropecuaria S.A.", "30-71234567-9"), cliente("c4", "Lucía Gomez Paz")});
    (void)DialogHost::of(ventana)->mostrar(buscador);
    return p;
}

// The same dialog with nothing typed and no results handed to it, as it looks when just opened.
GALLERY_ENTRY("venta-cliente-buscador-vacio", ventana) {
    new gallery::ContenedorDeEntrada(ventana, {});
    QWidget* p = pagina(new ClienteSelectorField(std::nullopt, [](const std::optional<ClienteModel>&) {}));
    (void)DialogHost::of(ventana)->mostrar(new ClienteBuscadorDialog([](const std::optional<ClienteModel>&) {}));
    return p;
}

GALLERY_ENTRY("venta-cliente-nuevo", ventana) {
    new gallery::ContenedorDeEntrada(ventana, {});
    QWidget* p = pagina(new ClienteSelectorField(std::nullopt, [](const std::optional<ClienteModel>&) {}));
    (void)DialogHost::of(ventana)->mostrar(new ClienteBuscadorDialog([](const std::optional<ClienteModel>&) {}));
    // Shown second, over the search dialog that is already up, so the entry has two dialogs
    // stacked on the page. The calls do not wait for an answer, which is why the second one can
    // follow at once.
    auto* nuevo = new NuevoClienteDialog;
    nuevo->campoNombre()->setText(QStringLiteral("Carla Benítez"));
    nuevo->campoTelefono()->setText(QStringLiteral("351 555-0192"));
    (void)DialogHost::of(ventana)->mostrar(nuevo);
    return p;
}
