// The catalogue list with fixture data: articles on promotion, without a stock figure, below and at their minimum,
// a long description; the empty and failed pages, the page of a cashier who may not change articles, and the bulk
// price dialog.
#include "contenedor_de_entrada.h"
#include "datos_de_galeria.h"
#include "gallery.h"

#include "core/async/lanzar.h"
#include "core/state/state.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/dialog_host.h"
#include "providers/articulos_providers.h"
#include "screens/articulos/actualizar_precios_masivo_dialog.h"
#include "screens/articulos/articulos_list_screen.h"
#include "sesion/auth_controller.h"

#include <stdexcept>

namespace {

using Lista = AsyncValue<ListaDeArticulos>;

// Builds one article and derives the dependent fields from the arguments. For a-1, venta 100000
// and promocion 85000 give a cost of 50000, a current promotion and an effective price of 85000;
// without a promotion the price is venta itself.
ArticuloModel articulo(const char* id, const char* descripcion, const char* marca, qint64 venta,
                       std::optional<qint64> stock, std::optional<qint64> minimo = std::nullopt,
                       std::optional<qint64> promocion = std::nullopt) {
    ArticuloModel a;
    a.id = QString::fromUtf8(id);
    a.descripcion = QString::fromUtf8(descripcion);
    // A null marca leaves the field at its default, as for a-3 and a-8.
    if (marca) a.marca = QString::fromUtf8(marca);
    a.precioCosto = venta / 2;
    a.precioVenta = venta;
    a.stockActual = stock;
    a.stockMinimo = minimo;
    a.precioPromocional = promocion;
    // The flag and precio both follow from promocion, so a fixture cannot show a promotion flag
    // that contradicts its price.
    a.promocionVigente = promocion.has_value();
    a.precio = promocion.value_or(venta);
    return a;
}

// Stock covers the distinct cases: a-3 has no figure, which is not the same as the 0 of a-5; a-4
// stands exactly at its minimum (2 of 2); a-5 and a-7 are below theirs (0 of 4, 6 of 8); a-2, a-6
// and a-8 have no minimum to compare with.
QList<ArticuloModel> catalogo() {
    return {articulo("a-1", "Alimento balanceado perro adulto 15 kg", "Vitalcan", 100000, 24, 5, 85000),
            articulo("a-2", "Pipeta antipulgas gato hasta 4 kg", "Felinex", 1250050, 3),
            articulo("a-3", "Collar de nylon regulable talle M", nullptr, 480000, std::nullopt),
            articulo("a-4", "Shampoo hipoalergénico 500 ml", "Petmax", 920000, 2, 2),
            articulo("a-5", "Arena sanitaria aglomerante con carbón activado y aroma a lavanda, bolsa de 10 kg",
                     "Ladrido", 1599900, 0, 4),
            articulo("a-6", "Juguete hueso de goma", "Tiernitos", 350000, 40),
            articulo("a-7", "Vitaminas para aves 30 ml", "Agrovet", 210000, 6, 8),
            articulo("a-8", "Comedero doble de acero inoxidable", nullptr, 790000, 12)};
}

// Fixes the session and the list for the window. Each entry calls it before constructing its
// screen, so the screen finds the overrides in place.
void contenedor(QWidget* ventana, Lista lista, UserModel usuario = gallery::duena()) {
    new gallery::ContenedorDeEntrada(ventana,
                                     {authControllerProvider.overrideWithValue(Sesion::data(std::move(usuario))),
                                      articulosListProvider.overrideWithValue(std::move(lista))});
}

// Wraps the articles as loaded data. An empty list is still data, which keeps the empty page apart
// from the failed one.
Lista pagina(QList<ArticuloModel> articulos) {
    return Lista::data(ListaDeArticulos(PaginatedResponse<ArticuloModel>(std::move(articulos), 1, 1)));
}

}  // namespace

GALLERY_ENTRY("articulos-lista", ventana) {
    contenedor(ventana, pagina(catalogo()));
    return new ArticulosListScreen();
}

GALLERY_ENTRY("articulos-lista-cajero", ventana) {
    // The catalogue is the same as in the owner's entry, so what differs between the two pages
    // comes from the role and its single permission.
    contenedor(
        ventana, pagina(catalogo()),
        gallery::usuario(QStringLiteral("Lucía Ferreyra"), UserModel::kRolCajero, {QStringLiteral("ingresar_ventas")}));
    return new ArticulosListScreen();
}

GALLERY_ENTRY("articulos-vacia", ventana) {
    contenedor(ventana, pagina({}));
    return new ArticulosListScreen();
}

GALLERY_ENTRY("articulos-error", ventana) {
    // make_exception_ptr stores the exception without throwing it, so the list is in its error
    // state from the start.
    contenedor(ventana,
               Lista::error(std::make_exception_ptr(std::runtime_error("Se cortó la conexión con el servidor."))));
    return new ArticulosListScreen();
}

GALLERY_ENTRY("articulos-dialogo-precios-masivo", ventana) {
    contenedor(ventana, pagina(catalogo()));
    auto* d = new ActualizarPreciosMasivoDialog();
    // The brand matches just one article of the catalogue, a-1. Both fields are filled before the
    // dialog is shown.
    d->campoMarca()->setText(QStringLiteral("Vitalcan"));
    d->campoValor()->setText(QStringLiteral("10"));
    // mostrar returns a task. It is handed to lanzar because the entry has to return its screen
    // while the dialog stays open, and so cannot wait for it.
    lanzar(DialogHost::of(ventana)->mostrar(d), QStringLiteral("galería"));
    return new ArticulosListScreen();
}
