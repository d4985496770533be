/*
 * Turns typing into article searches and hands the chosen article to the callback given at
 * construction. Edits go through m_busqueda, which waits before it calls buscar; Enter skips the
 * wait and takes the first result of its own search. Each search has a turn number, and an answer
 * whose turn has passed is dropped. A choice, by click or by Enter, ends in seleccionar, which
 * empties the box and the list for the next search.
 */
#include "screens/pos/articulo_search_field.h"

#include "core/formato/dinero.h"
#include "core/navigation/widget_abierto.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/widgets/campo_de_busqueda.h"
#include "core/widgets/material_icon.h"
#include "providers/articulos_providers.h"
#include "providers/plataforma_providers.h"
#include "screens/pos/piezas_de_lista.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The result box: its own height up to 240; in compact mode it also gives way to what the parent leaves.
class ListaResultados : public QScrollArea {
public:
    explicit ListaResultados(bool compacto, QWidget* parent) : QScrollArea(parent) {
        setObjectName(QStringLiteral("resultados"));
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFrameShape(QFrame::NoFrame);
        AppTheme::aplicarRol(this, AppTheme::Rol::listaDeResultados);
        setMaximumHeight(ArticuloSearchField::kAltoMaximoLista);
        // Fixed holds the box at its hint; Maximum lets a tight layout make it smaller.
        setSizePolicy(QSizePolicy::Preferred, compacto ? QSizePolicy::Maximum : QSizePolicy::Fixed);
    }
    QSize sizeHint() const override {
        // Rows 100 high give 102, rows 300 high are cut to the maximum and scroll, and without
        // content the height is 0.
        const int contenido = widget() ? widget()->sizeHint().height() + 2 : 0;  // + the border
        return QSize(QScrollArea::sizeHint().width(), qMin(contenido, ArticuloSearchField::kAltoMaximoLista));
    }
    // A scroll area normally asks for some minimum height; zero lets the compact box shrink as far
    // as needed.
    QSize minimumSizeHint() const override { return QSize(0, 0); }
};

QString subtitulo(const ArticuloModel& a) {
    QString texto = pesosPlano(a.precioVenta);
    // During a promotion both prices appear, the normal one before the arrow. A known stock of 0
    // is still written; only an unknown one is left out.
    if (a.promocionVigente) texto += QStringLiteral(" → ") + pesosPlano(a.precio);
    if (a.stockActual) texto += QStringLiteral(" · stock: ") + QString::number(*a.stockActual);
    return texto;
}

// One result: description, price (and stock), and the add icon; a click chooses it.
QPushButton* filaDeResultado(const ArticuloModel& a, QWidget* parent) {
    auto* fila = piezas::filaTocable("resultado", a.descripcion, parent);
    fila->setProperty("articuloId", a.id);
    auto* h = new QHBoxLayout(fila);
    h->setContentsMargins(16, 8, 16, 8);
    h->setSpacing(12);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(2);
    textos->addWidget(piezas::texto(a.descripcion, AppFonts::font(17, 600), AppTheme::Rol::textoPrincipal, "titulo", fila));
    textos->addWidget(piezas::texto(subtitulo(a), AppFonts::font(15, a.promocionVigente ? 700 : 400),
                                    a.promocionVigente ? AppTheme::Rol::textoPromocion : AppTheme::Rol::textoSecundario,
                                    "subtitulo", fila));
    h->addLayout(textos, 1);
    auto* icono = new QLabel(fila);
    icono->setPixmap(pixmapMaterial(QStringLiteral("add_circle_outline"), AppColors::color(AppColors::primary), 24,
                                    fila->devicePixelRatioF()));
    // Lets a click on the icon reach the row's button beneath it.
    icono->setAttribute(Qt::WA_TransparentForMouseEvents);
    h->addWidget(icono);
    // A push button sizes itself by its own text and ignores the layout inside it, so without this
    // the two lines would be squeezed.
    fila->setMinimumHeight(h->sizeHint().height());
    return fila;
}

}  // namespace

// Does nothing until a search field has registered its box here.
void FocoDeBusqueda::enfocar() const {
    if (m_caja) m_caja->setFocus(Qt::ShortcutFocusReason);
}

bool FocoDeBusqueda::tieneFoco() const { return m_caja && m_caja->hasFocus(); }

// Both callbacks use widgets created in the body below, so they must not run during construction.
// A search started by typing never chooses by itself.
ArticuloSearchField::ArticuloSearchField(AlElegir alElegir, bool compacto, FocoDeBusqueda* foco, QWidget* parent)
    : QWidget(parent),
      m_alElegir(std::move(alElegir)),
      m_compacto(compacto),
      m_foco(foco),
      m_busqueda(
          m_ref.read(temporizadoresProvider), kEspera,
          [this] {
              mostrar({});
              actualizarBuscando();
          },
          [this](const QString& texto) { buscar(texto, false); }) {
    setObjectName(QStringLiteral("ArticuloSearchField"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);

    m_caja = new CampoDeBusqueda(QStringLiteral("Buscar artículo por descripción o código..."), 18, this);
    m_caja->setObjectName(QStringLiteral("buscarArticulo"));
    m_caja->setInputMethodHints(Qt::ImhNoPredictiveText);
    col->addWidget(m_caja);
    if (m_foco) m_foco->m_caja = m_caja;
    // textEdited fires for the user's edits only, so the clear() after a choice does not start
    // another search.
    connect(m_caja, &QLineEdit::textEdited, this, [this](const QString& texto) { m_busqueda.alCambiar(texto); });
    connect(m_caja, &QLineEdit::returnPressed, this, [this] { agregarPrimero(); });

    m_lista = new ListaResultados(compacto, this);
    m_lista->hide();
    col->addWidget(m_lista);
}

// The rows come in the order of the results, because they are created in that order as direct
// children of the content.
QList<QWidget*> ArticuloSearchField::filas() const {
    QList<QWidget*> r;
    if (!m_contenidoLista) return r;
    for (QPushButton* b : m_contenidoLista->findChildren<QPushButton*>(QStringLiteral("resultado"), Qt::FindDirectChildrenOnly))
        r << b;
    return r;
}

void ArticuloSearchField::buscar(const QString& texto, bool elegirPrimero) {
    // The turn is taken before the request starts; both the answer and a failure must present it
    // to count.
    const int turno = m_busqueda.empezar();
    actualizarBuscando();
    // A copy of the repository travels with the request: it stays whole if the container rebuilds its own.
    auto pedido = [](ArticulosRepository repo, QString t) -> QCoro::Task<PaginatedResponse<ArticuloModel>> {
        co_return co_await repo.listar(std::move(t));
    };
    alTerminarEn(
        this, pedido(m_ref.read(articulosRepositoryProvider), texto),
        [this, turno, elegirPrimero](const PaginatedResponse<ArticuloModel>& pagina) {
            if (!m_busqueda.terminar(turno)) return;  // overtaken: a newer search, a clear or a choice
            actualizarBuscando();
            mostrar(pagina.data());
            // Enter chooses from its own answer only, never from a list left by an earlier search.
            if (elegirPrimero && !pagina.data().isEmpty()) seleccionar(pagina.data().first());
        },
        [this, turno] {
            // A failed search keeps the list as it was and says nothing.
            if (m_busqueda.terminar(turno)) actualizarBuscando();
        });
}

void ArticuloSearchField::agregarPrimero() {
    const QString texto = m_caja->text();
    if (texto.trimmed().isEmpty()) return;
    // Otherwise the delayed search for the same text could start after this one, overtake it and
    // make Enter choose nothing.
    m_busqueda.cancelarEspera();
    buscar(texto, true);
}

void ArticuloSearchField::seleccionar(const ArticuloModel& articulo) {
    // The callback may destroy this field, for example by closing what holds it, so the pointer is
    // checked before any member is used.
    QPointer<ArticuloSearchField> yo(this);
    m_alElegir(articulo);
    if (!yo) return;
    // Drops the pending work first, so that a late answer cannot reopen the list after the choice.
    m_busqueda.descartar();
    m_caja->clear();
    mostrar({});
    actualizarBuscando();
    // With a focus handle the cursor returns to the box, ready for the next article.
    if (m_foco) {
        m_caja->setFocus(Qt::OtherFocusReason);
    } else if (QWidget* conFoco = QApplication::focusWidget()) {
        conFoco->clearFocus();  // closes an on-screen keyboard
    }
}

void ArticuloSearchField::mostrar(QList<ArticuloModel> resultados) {
    m_resultados = std::move(resultados);
    piezas::soltarFilas(m_lista, m_contenidoLista);
    if (m_resultados.isEmpty()) {
        m_lista->hide();
        updateGeometry();
        return;
    }
    // Created without a parent; setWidget below hands it to the scroll area, which then owns it.
    auto* contenido = new QWidget;
    auto* col = new QVBoxLayout(contenido);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    for (int i = 0; i < m_resultados.size(); ++i) {
        if (i > 0) col->addWidget(piezas::divisor(contenido));
        // Each row keeps its own copy, since m_resultados is replaced by the next list.
        const ArticuloModel articulo = m_resultados[i];
        auto* fila = filaDeResultado(articulo, contenido);
        connect(fila, &QPushButton::clicked, this, [this, articulo] { seleccionar(articulo); });
        col->addWidget(fila);
    }
    // Takes up any spare height, so that the rows stay together at the top.
    col->addStretch(1);
    m_contenidoLista = contenido;
    m_lista->setWidget(contenido);
    m_lista->show();
    // The box's hint depends on its content, so the layouts around it must be told to measure
    // again.
    m_lista->updateGeometry();
    updateGeometry();
}

// Copies the search state to the box, so it has to follow every step that can change that state.
void ArticuloSearchField::actualizarBuscando() { m_caja->setBuscando(m_busqueda.buscando()); }
