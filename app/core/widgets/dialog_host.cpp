/*
 * Shows dialog cards inside the window, stacked, and answers each caller when its card closes.
 * abrir wraps the card in a backdrop and records an entry with the earlier focus and a pending
 * result; quitar undoes this whether the card goes by a button, Escape, a press on the backdrop or
 * its own destruction. The card keeps no pointer to its host and finds it through its parents. The
 * order of m_entradas is the opening order, with the newest dialog last.
 */
#include "core/widgets/dialog_host.h"

#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/boton_de_variante.h"
#include "core/widgets/capa_de_ventana.h"
#include "core/widgets/disposicion.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kRadioCard = Radio::dialogo;
constexpr int kMargenH = 40;  // free band around the card
constexpr int kMargenV = 24;
constexpr int kAnchoMinimo = 280;
}  // namespace

// ---------------------------------------------------------------------------------------------- card

DialogCard::DialogCard(QWidget* parent) : QFrame(parent) {
    setAttribute(Qt::WA_StyledBackground, false);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(Espacio::xxl, Espacio::xxl, Espacio::xxl, Espacio::xxl);
    col->setSpacing(0);

    m_titulo = new QLabel(this);
    m_titulo->setFont(AppFonts::estilo(Texto::titulo));
    m_titulo->setWordWrap(true);
    m_titulo->hide();
    col->addWidget(m_titulo);
    // Item 1 of the column, which setTitle resizes by that index: anything inserted before it
    // would break the gap.
    col->addSpacing(0);

    m_cuerpo = columnaSinMargenes(nullptr, Espacio::m);
    col->addLayout(m_cuerpo, 1);

    m_acciones = new QHBoxLayout;
    m_acciones->setContentsMargins(0, Espacio::xxl, 0, 0);
    m_acciones->setSpacing(Espacio::s);
    m_acciones->addStretch(1);
    col->addLayout(m_acciones);
}

void DialogCard::setTitle(const QString& title) {
    m_titulo->setText(title);
    m_titulo->setVisible(!title.isEmpty());
    // Title and content are 16 apart.
    if (auto* hueco = layout()->itemAt(1)->spacerItem())
        hueco->changeSize(0, title.isEmpty() ? 0 : 16, QSizePolicy::Minimum, QSizePolicy::Fixed);
    // changeSize alone doesn't tell the layout that its cached sizes are stale.
    layout()->invalidate();
}

QString DialogCard::title() const { return m_titulo->text(); }

QPushButton* DialogCard::addAction(const QString& text, std::optional<QVariant> result) {
    auto* b = botonDeVariante(text, "texto", nullptr, this);
    connect(b, &QPushButton::clicked, this, [this, result] { cerrar(result); });
    m_acciones->addWidget(b);
    return b;
}

QPushButton* DialogCard::addAction(const QString& text, std::function<void()> onPressed) {
    auto* b = botonDeVariante(text, "texto", nullptr, this);
    connect(b, &QPushButton::clicked, this, [f = std::move(onPressed)] {
        if (f) f();
    });
    m_acciones->addWidget(b);
    return b;
}

// The host is looked up at the time of the call, so buttons can be wired before the card is shown.
void DialogCard::cerrar(std::optional<QVariant> result) {
    for (QWidget* p = parentWidget(); p; p = p->parentWidget()) {
        if (auto* host = qobject_cast<DialogHost*>(p)) {
            host->cerrar(this, std::move(result));
            return;
        }
    }
}

void DialogCard::cerrarDesde(QWidget* inside, std::optional<QVariant> result) {
    for (QWidget* p = inside; p; p = p->parentWidget()) {
        if (auto* card = qobject_cast<DialogCard*>(p)) {
            card->cerrar(std::move(result));
            return;
        }
    }
}

// A closed card stays under its backdrop until the deferred deletion, so having a host above it
// proves nothing; the host's entries decide.
bool DialogCard::abierta() const {
    for (QWidget* p = parentWidget(); p; p = p->parentWidget()) {
        if (auto* host = qobject_cast<DialogHost*>(p)) return host->muestra(this);
    }
    return true;
}

void DialogCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath forma;
    forma.addRoundedRect(QRectF(rect()), kRadioCard, kRadioCard);
    // White, no tint; inside a dark page the dark panel colour.
    p.fillPath(forma, AppTheme::color(this, AppTheme::Color::superficie));
}

// ------------------------------------------------------------------------------------------ backdrop

class DialogHost::Fondo : public QWidget {
public:
    Fondo(DialogHost* host, DialogCard* card) : QWidget(host), m_host(host), m_card(card) {
        setFocusPolicy(Qt::StrongFocus);
        // The backdrop becomes the card's owner; setParent hides a widget, hence the show.
        card->setParent(this);
        card->show();
    }

    void ubicar() {
        if (!m_card) return;
        const QRect libre = rect().adjusted(kMargenH, kMargenV, -kMargenH, -kMargenV);
        const QSize pista = m_card->sizeHint().expandedTo(m_card->minimumSizeHint());
        // The hint, at least kAnchoMinimo, but never past the free band: a host 1000 wide leaves
        // 920, where a hint of 500 stays 500 and one of 200 becomes 280; a host 300 wide leaves
        // 220 and the card takes 220.
        const int ancho = qMax(qMin(kAnchoMinimo, libre.width()), qMin(pista.width(), libre.width()));
        int alto = m_card->hasHeightForWidth() ? m_card->heightForWidth(ancho) : pista.height();
        // The free height has the last word, even over the card's minimum.
        alto = qMin(qMax(alto, m_card->minimumSizeHint().height()), libre.height());
        m_card->setGeometry(libre.x() + (libre.width() - ancho) / 2, libre.y() + (libre.height() - alto) / 2, ancho,
                            alto);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::color(this, AppTheme::Color::velo));
    }
    void resizeEvent(QResizeEvent*) override { ubicar(); }
    bool event(QEvent* e) override {
        // The backdrop has no layout, so this event is the sign that the card's size needs may
        // have changed.
        if (e->type() == QEvent::LayoutRequest) ubicar();
        return QWidget::event(e);
    }
    void mousePressEvent(QMouseEvent* e) override {
        e->accept();
        // A press that the card's widgets ignore also propagates here, so the position must be
        // checked against the card.
        if (m_card && !m_card->geometry().contains(e->position().toPoint()) && m_card->isDismissible())
            m_host->cerrar(m_card);
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape && m_card && m_card->isDismissible()) {
            e->accept();
            m_host->cerrar(m_card);
            return;
        }
        QWidget::keyPressEvent(e);
    }

private:
    DialogHost* m_host;
    QPointer<DialogCard> m_card;
};

// ------------------------------------------------------------------------------------------ host

DialogHost::DialogHost(QWidget* parent) : OverlayLayer(parent) { hide(); }

DialogHost::~DialogHost() {
    for (Entrada& e : m_entradas) {
        // The cards still open are deleted later, by the base destructor, when m_entradas no
        // longer exists; their destroyed signal must not reach the handler then.
        if (e.card) disconnect(e.card, nullptr, this, nullptr);
        e.resultado.completar(std::nullopt);
    }
    m_entradas.clear();
}

DialogCard* DialogHost::superior() const { return m_entradas.empty() ? nullptr : m_entradas.back().card; }

QWidget* DialogHost::ambitoDeFoco() {
    return m_entradas.empty() ? this : static_cast<QWidget*>(m_entradas.back().fondo);
}

void DialogHost::resizeEvent(QResizeEvent*) {
    for (Entrada& e : m_entradas) e.fondo->setGeometry(rect());
}

ResultadoPendiente<DialogHost::Result> DialogHost::abrir(DialogCard* card) {
    ResultadoPendiente<Result> r;
    if (!card) {
        r.completar(std::nullopt);
        return r;
    }
    for (const Entrada& e : m_entradas) {
        if (e.card == card) {
            r.completar(std::nullopt);
            return r;
        }
    }
    // Read before the new dialog takes the focus, for quitar to return it.
    QPointer<QWidget> foco = QApplication::focusWidget();
    auto* fondo = new Fondo(this, card);
    m_entradas.push_back(Entrada{fondo, card, foco, r});
    connect(card, &QObject::destroyed, this, [this](QObject* o) {
        for (size_t i = 0; i < m_entradas.size(); ++i)
            if (static_cast<QObject*>(m_entradas[i].card) == o) {
                // Only the card's address is still usable here; clearing it keeps quitar from
                // touching the dying card.
                m_entradas[i].card = nullptr;
                quitar(i, std::nullopt);
                return;
            }
    });
    if (parentWidget()) setGeometry(parentWidget()->rect());
    show();
    raise();
    fondo->setGeometry(rect());
    fondo->show();
    fondo->raise();
    fondo->ubicar();
    enfocarPrimero(card);
    // When nothing in the card took the focus the backdrop does, so that Escape still reaches it.
    if (!card->isAncestorOf(QApplication::focusWidget())) fondo->setFocus(Qt::OtherFocusReason);
    return r;
}

QCoro::Task<DialogHost::Result> DialogHost::mostrar(DialogCard* card) {
    const ResultadoPendiente<Result> r = abrir(card);
    co_return co_await r;
}

bool DialogHost::cerrar(DialogCard* card, Result result) {
    for (size_t i = 0; i < m_entradas.size(); ++i) {
        if (m_entradas[i].card == card) {
            quitar(i, result);
            return true;
        }
    }
    return false;
}

bool DialogHost::muestra(const DialogCard* card) const {
    for (const Entrada& e : m_entradas)
        if (e.card == card) return true;
    return false;
}

// Newest first, so the focus steps back one dialog at a time.
void DialogHost::cerrarTodos() {
    while (!m_entradas.empty()) quitar(m_entradas.size() - 1, std::nullopt);
}

void DialogHost::quitar(size_t indice, const Result& result) {
    const bool eraSuperior = indice + 1 == m_entradas.size();
    // A copy, because erase destroys the original while its focus and result are still needed.
    Entrada e = m_entradas[indice];
    m_entradas.erase(m_entradas.begin() + long(indice));
    if (e.card) disconnect(e.card, &QObject::destroyed, this, nullptr);
    e.fondo->hide();
    // Deferred, since the call may come from a button inside this very card.
    e.fondo->deleteLater();
    if (m_entradas.empty()) hide();
    // Closing a lower dialog leaves the focus alone: with A under B, closing A skips this step,
    // while closing B looks for the widget that had the focus in A.
    if (eraSuperior) {
        // Back to where the focus was before this dialog, unless that is beneath a dialog still open.
        QWidget* ambito = m_entradas.empty() ? nullptr : m_entradas.back().fondo;
        const bool valido =
            e.focoAnterior && e.focoAnterior->isVisible() && (!ambito || ambito->isAncestorOf(e.focoAnterior));
        if (valido)
            e.focoAnterior->setFocus(Qt::OtherFocusReason);
        else if (ambito)
            enfocarPrimero(ambito);
    }
    // Last, so that code resumed by the answer finds the entry gone and the focus already settled.
    e.resultado.completar(result);
}

// The class name is the key under which of() looks the layer up, so both must use the same string.
void DialogHost::servirA(QWidget* raiz) { capa_de_ventana::servirA(raiz, staticMetaObject.className(), this); }

DialogHost* DialogHost::of(const QWidget* w) {
    return qobject_cast<DialogHost*>(capa_de_ventana::de(w, staticMetaObject.className()));
}
