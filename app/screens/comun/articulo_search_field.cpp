/*
 * Runs a delayed article search and shows its answer as painted rows under the text box. Typing
 * goes to m_busqueda, which calls buscar after the pause; Enter skips the pause and has buscar
 * choose the first record of its own answer. Each request carries a turn number, and an answer
 * whose turn has been overtaken is dropped. Results change only through mostrar, which gives
 * m_resultados and the model the same rows, so a clicked row number is valid for both. Clicks and
 * Enter both end in seleccionar, which calls the caller first and then empties the field.
 */
#include "screens/comun/articulo_search_field.h"

#include "core/formato/dinero.h"
#include "core/navigation/widget_abierto.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/campo_de_busqueda.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/material_icon.h"
#include "providers/articulos_providers.h"
#include "providers/base/plataforma_providers.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using C = AppTheme::Color;

namespace {

constexpr int kRellenoH = 16;
constexpr int kRellenoV = 8;
constexpr int kIconoDeResultado = 24;

// On promotion the line holds both prices, precioVenta before the arrow and precio after it. Stock
// is tested for presence, not value, so a stock of 0 still reads "stock: 0" and only an absent one
// is left out.
QString subtitulo(const ArticuloModel& a) {
    QString texto = pesosPlano(a.precioVenta);
    if (a.promocionVigente) texto += QStringLiteral(" → ") + pesosPlano(a.precio);
    if (a.stockActual) texto += QStringLiteral(" · stock: ") + QString::number(*a.stockActual);
    return texto;
}

QFont fuenteTitulo() { return AppFonts::estilo(Texto::encabezado); }
QFont fuenteSubtitulo(bool promocion) { return AppFonts::estilo(promocion ? Texto::lecturaFuerte : Texto::lectura); }

// A row: description, price (and stock) in green and bold on promotion, the add icon at the end, and a divider
// 1 high under every row but the last.
class DelegadoResultado : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Measured with the promotion font for every row, since the view assumes uniform heights. With
    // a title 20 high and a subtitle 18 high this gives 8 + 20 + 2 + 18 + 8 + 1 = 57, the last
    // pixel being the divider's.
    static int alto() {
        return kRellenoV + QFontMetrics(fuenteTitulo()).height() + 2 + QFontMetrics(fuenteSubtitulo(true)).height() +
               kRellenoV + 1;
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return QSize(0, alto()); }

    void paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override {
        // The view paints all rows with one painter, so the font and pen set here must not leak
        // into the next row.
        p->save();
        const QRect r = opcion.rect;
        if (opcion.state & QStyle::State_MouseOver) p->fillRect(r, AppTheme::color(opcion.widget, C::primario, 0.06));
        const bool promocion = indice.data(ArticuloSearchField::kRolPromocion).toBool();
        // The right side gives up 16 + 24 + 12 = 52 for the icon and its gaps: in a row 300 wide
        // the texts get 300 - 16 - 52 = 232. The extra 1 at the bottom keeps them off the divider.
        const QRect textos = r.adjusted(kRellenoH, kRellenoV, -(kRellenoH + kIconoDeResultado + 12), -kRellenoV - 1);
        const int altoTitulo = QFontMetrics(fuenteTitulo()).height();

        p->setFont(fuenteTitulo());
        p->setPen(AppTheme::color(opcion.widget, C::titulo));
        const QString titulo = indice.data(Qt::DisplayRole).toString();
        p->drawText(QRect(textos.left(), textos.top(), textos.width(), altoTitulo), Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(fuenteTitulo()).elidedText(titulo, Qt::ElideRight, textos.width()));
        p->setFont(fuenteSubtitulo(promocion));
        p->setPen(AppTheme::color(opcion.widget, promocion ? C::exito : C::textoSecundario));
        const QRect abajo(textos.left(), textos.top() + altoTitulo + 2, textos.width(),
                          textos.bottom() - textos.top() - altoTitulo - 2);
        p->drawText(abajo, Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(fuenteSubtitulo(promocion))
                        .elidedText(indice.data(ArticuloSearchField::kRolSubtitulo).toString(), Qt::ElideRight,
                                    textos.width()));

        const QPixmap icono =
            pixmapMaterial(QStringLiteral("add_circle_outline"), AppTheme::color(opcion.widget, C::primario),
                           kIconoDeResultado, p->device() ? p->device()->devicePixelRatioF() : 1.0);
        // QRect::right() is left + width - 1, hence the + 1. In a row from 0 that is 300 wide, the
        // icon starts at 299 - 16 - 24 + 1 = 260 and ends 16 short of the edge.
        p->drawPixmap(r.right() - kRellenoH - kIconoDeResultado + 1, r.top() + (r.height() - kIconoDeResultado) / 2,
                      icono);
        if (indice.row() + 1 < indice.model()->rowCount())
            p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), AppTheme::color(opcion.widget, C::borde));
        p->restore();
    }
};

// The box of results: its own height up to 240; in compact mode it also gives way to what the parent leaves.
class ListaResultados : public QListView {
public:
    explicit ListaResultados(bool compacto, QWidget* parent) : QListView(parent) {
        setObjectName(QStringLiteral("resultados"));
        // Holds only while DelegadoResultado::sizeHint gives the same height for every row.
        setUniformItemSizes(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        setSelectionMode(QAbstractItemView::NoSelection);
        // Clicking a result must not take the focus from the search box; seleccionar decides where
        // it goes.
        setFocusPolicy(Qt::NoFocus);
        setMouseTracking(true);
        viewport()->setCursor(Qt::PointingHandCursor);
        AppTheme::aplicarRol(this, AppTheme::Rol::listaDeResultados);
        setMaximumHeight(ArticuloSearchField::kAltoMaximoLista);
        // Fixed keeps the list at its sizeHint; Maximum makes that the upper limit and lets the
        // layout shrink it.
        setSizePolicy(QSizePolicy::Preferred, compacto ? QSizePolicy::Maximum : QSizePolicy::Fixed);
    }
    QSize sizeHint() const override {
        const int filas = model() ? model()->rowCount() : 0;
        // With rows of 57 and a frame of 1, three rows ask for 173; five would need 287 and are
        // capped at 240, after which the list scrolls.
        const int alto = filas * DelegadoResultado::alto() + 2 * frameWidth();
        return QSize(QListView::sizeHint().width(), qMin(alto, ArticuloSearchField::kAltoMaximoLista));
    }
    // Lets the compact list shrink to nothing; the scroll area's own minimum would stop it
    // earlier.
    QSize minimumSizeHint() const override { return QSize(0, 0); }
};

}  // namespace

// The records of the answer, as the list shows them.
class ModeloResultadosArticulos : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // A full reset: the view drops its indexes to the old rows, so none can point into the
    // replaced list.
    void poner(QList<ArticuloModel> articulos) {
        beginResetModel();
        m_articulos = std::move(articulos);
        endResetModel();
    }
    int rowCount(const QModelIndex& padre = {}) const override { return padre.isValid() ? 0 : int(m_articulos.size()); }
    QVariant data(const QModelIndex& indice, int rol) const override {
        if (!indice.isValid() || indice.row() >= m_articulos.size()) return {};
        const ArticuloModel& a = m_articulos[indice.row()];
        switch (rol) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return a.descripcion;
        case ArticuloSearchField::kRolSubtitulo:
            return subtitulo(a);
        case ArticuloSearchField::kRolPromocion:
            return a.promocionVigente;
        default:
            return {};
        }
    }

private:
    QList<ArticuloModel> m_articulos;
};

// The pointer is null until a field is built with this handle and again once its box is destroyed;
// the call then does nothing.
void FocoDeBusqueda::enfocar() const {
    if (m_caja) m_caja->setFocus(Qt::ShortcutFocusReason);
}

bool FocoDeBusqueda::tieneFoco() const { return m_caja && m_caja->hasFocus(); }

// m_busqueda is initialised from m_ref, so m_ref must stay declared before it in the class. Its
// callbacks use the box, the list and the model, which exist only once the body has run.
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
    auto* col = columnaSinMargenes(this, Espacio::xs);

    m_caja = new CampoDeBusqueda(QStringLiteral("Buscar artículo por descripción o código..."), 18, this);
    m_caja->setObjectName(QStringLiteral("buscarArticulo"));
    m_caja->setInputMethodHints(Qt::ImhNoPredictiveText);
    col->addWidget(m_caja);
    if (m_foco) m_foco->m_caja = m_caja;
    // textEdited reports the user's edits only, so the clear() in seleccionar does not start
    // another search.
    connect(m_caja, &QLineEdit::textEdited, this, [this](const QString& texto) { m_busqueda.alCambiar(texto); });
    connect(m_caja, &QLineEdit::returnPressed, this, [this] { agregarPrimero(); });

    m_modelo = new ModeloResultadosArticulos(this);
    m_lista = new ListaResultados(compacto, this);
    m_lista->setModel(m_modelo);
    // A view does not own its delegate; the parent given here is what deletes it.
    m_lista->setItemDelegate(new DelegadoResultado(m_lista));
    m_lista->hide();
    connect(m_lista, &QListView::clicked, this, [this](const QModelIndex& indice) {
        if (indice.isValid() && indice.row() < m_resultados.size()) seleccionar(m_resultados[indice.row()]);
    });
    col->addWidget(m_lista);
}

void ArticuloSearchField::buscar(const QString& texto, bool elegirPrimero) {
    // Taking a new turn makes the answers of earlier searches stale, whatever order they arrive
    // in.
    const int turno = m_busqueda.empezar();
    actualizarBuscando();
    // A copy of the repository travels with the request: it stays whole if the container rebuilds its own.
    auto pedido = [](ArticulosRepository repo, QString t) -> QCoro::Task<PaginatedResponse<ArticuloModel>> {
        // The repository and the text are parameters, not captures, because a coroutine keeps its
        // parameters in its own frame while this closure dies when buscar returns.
        co_return co_await repo.listar(std::move(t), kMaximoSinConexion);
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
    // A scanner sends Enter before the typing pause ends. Left waiting, the typed search would
    // start later, take a newer turn and overtake this one, and nothing would be chosen.
    m_busqueda.cancelarEspera();
    buscar(texto, true);
}

void ArticuloSearchField::seleccionar(const ArticuloModel& articulo) {
    // The callback may destroy this field, for example by closing its page, so no member is
    // touched afterwards without this check.
    QPointer<ArticuloSearchField> yo(this);
    // What held the focus at the choice: a dialog the callback opens takes it, and keeps it.
    const QPointer<QWidget> focoAlElegir = QApplication::focusWidget();
    // `articulo` can refer to an element of m_resultados, so it must be used before mostrar
    // empties that list.
    m_alElegir(articulo);
    if (!yo) return;
    // Without this an answer still on its way would reopen the list under the cleared box.
    m_busqueda.descartar();
    m_caja->clear();
    mostrar({});
    actualizarBuscando();
    if (m_foco) {
        m_caja->setFocus(Qt::OtherFocusReason);
    } else if (focoAlElegir && focoAlElegir->hasFocus()) {
        focoAlElegir->clearFocus();  // closes an on-screen keyboard
    }
}

void ArticuloSearchField::mostrar(QList<ArticuloModel> resultados) {
    m_resultados = std::move(resultados);
    m_modelo->poner(m_resultados);
    m_lista->scrollToTop();
    m_lista->setVisible(!m_resultados.isEmpty());
    // The list's sizeHint depends on its row count, so the layout has to be told to ask for it
    // again.
    m_lista->updateGeometry();
    updateGeometry();
}

void ArticuloSearchField::actualizarBuscando() { m_caja->setBuscando(m_busqueda.buscando()); }
