// AsyncPane in each of its states, side by side: loading, failed load with the default text and with a
// page's own text, and data.
#include "contenedor_de_entrada.h"
#include "gallery.h"

#include "core/network/api_error.h"
#include "core/state/state.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/widgets/async_pane.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

using Filas = AsyncValue<QStringList>;

// Never evaluated: every member the entry shows is overridden.
const auto filasProvider = FutureProviderFamily<QStringList, int>(
    [](Ref&, const int&) -> QCoro::Task<QStringList> { co_return QStringList{}; });

// A card with a caption and, under it, a pane over one member of the family.
class Muestra : public QFrame {
public:
    // An empty `textoPropio` stands for the pane's default error text.
    Muestra(const QString& estado, int miembro, const QString& textoPropio, QWidget* parent = nullptr)
        : QFrame(parent) {
        setProperty("tarjeta", true);
        auto* col = new QVBoxLayout(this);
        col->setContentsMargins(16, 12, 16, 12);
        auto* titulo = new QLabel(estado, this);
        titulo->setFont(AppFonts::font(13, 700));
        AppTheme::aplicarRol(titulo, AppTheme::Rol::textoSecundario);
        col->addWidget(titulo);

        auto* datos = new QWidget;
        m_filas = new QVBoxLayout(datos);
        m_filas->setContentsMargins(0, 8, 0, 0);
        m_filas->setSpacing(6);
        // This stretch stays as the last item for the life of the card. It pushes the rows to the
        // top, and render() counts on it being there both when it clears and when it inserts.
        m_filas->addStretch(1);
        m_pane = new AsyncPane(datos, this);
        m_pane->setTextoDeError(textoPropio);
        // Comes after m_filas and its stretch are set up, because the callback writes into that
        // layout and would find nothing to fill if data were delivered at once.
        m_pane->watch(m_ref, filasProvider(miembro), [this](const QStringList& filas) { render(filas); });
        col->addWidget(m_pane, 1);
    }

private:
    void render(const QStringList& filas) {
        // Takes items from the front until only the stretch is left: with three rows the count
        // goes 4, 3, 2, 1. takeAt() hands over the item, and deleting a layout item does not
        // delete its widget, so both are deleted.
        while (m_filas->count() > 1) {
            QLayoutItem* fila = m_filas->takeAt(0);
            delete fila->widget();
            delete fila;
        }
        // count() - 1 is the index of the stretch, so each label goes in just before it and the
        // rows keep the order of the list.
        for (const QString& f : filas) m_filas->insertWidget(m_filas->count() - 1, new QLabel(f));
    }

    WidgetRef m_ref{this};
    AsyncPane* m_pane;
    QVBoxLayout* m_filas;
};

}  // namespace

GALLERY_ENTRY("panel-asincrono", ventana) {
    // Members 1 and 2 share this error, so the two panes differ only in their text.
    const Filas sinConexion = Filas::error(ApiError::sinRespuesta(ApiError::Reason::ConnectionFailed));
    // The member numbers here pair with those given to the Muestra cards below. A card over a
    // number without an override would run the provider's own body and get an empty list.
    new gallery::ContenedorDeEntrada(
        ventana, {filasProvider(0).overrideWithValue(Filas::loading()), filasProvider(1).overrideWithValue(sinConexion),
                  filasProvider(2).overrideWithValue(sinConexion),
                  filasProvider(3).overrideWithValue(Filas::data({QStringLiteral("Venta #1001 — $ 1.250,00"),
                                                                  QStringLiteral("Venta #1002 — $ 2.500,00"),
                                                                  QStringLiteral("Venta #1003 — $ 3.750,00")}))});
    auto* pagina = new QWidget;
    auto* col = new QVBoxLayout(pagina);
    col->setContentsMargins(24, 20, 24, 20);
    col->setSpacing(16);
    auto* titulo = new QLabel(QStringLiteral("AsyncPane"));
    titulo->setFont(AppFonts::font(22, 700));
    AppTheme::aplicarRol(titulo, AppTheme::Rol::titulo);
    col->addWidget(titulo);
    auto* fila = new QHBoxLayout;
    fila->setSpacing(16);
    // The four cards have the same stretch factor, so they share the width evenly.
    fila->addWidget(new Muestra(QStringLiteral("Cargando"), 0, {}), 1);
    fila->addWidget(new Muestra(QStringLiteral("Error"), 1, {}), 1);
    fila->addWidget(new Muestra(QStringLiteral("Error con texto propio"), 2,
                                QStringLiteral("No pudimos cargar el estado de la caja.")),
                    1);
    fila->addWidget(new Muestra(QStringLiteral("Datos"), 3, {}), 1);
    col->addLayout(fila, 1);
    return pagina;
}
