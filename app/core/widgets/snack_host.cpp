/*
 * Shows one short message at a time in a bar floating over the bottom of a root widget, with an
 * optional action button. mostrar replaces the text and action, places the bar and starts the
 * timer that ends in ocultar; a click on the action also goes through ocultar. servirA and of go
 * through capa_de_ventana under this class's name, and mostrarSnack uses that lookup to reach the
 * host from a widget.
 */
#include "core/widgets/snack_host.h"

#include "core/json/json.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/capa_de_ventana.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QtDebug>

namespace {
// Floating position: 15 from the sides, 10 from the bottom.
constexpr int kMargenLados = 15;
constexpr int kMargenAbajo = 10;
constexpr qreal kRadioSnack = Radio::tarjeta;
}  // namespace

SnackHost::SnackHost(QWidget* root, TimerSource& timers) : QWidget(root), m_raiz(root), m_timers(timers) {
    setAttribute(Qt::WA_NoMousePropagation);
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(16, 14, 8, 14);
    fila->setSpacing(Espacio::s);

    m_texto = new QLabel(this);
    m_texto->setWordWrap(true);
    m_texto->setFont(AppFonts::estilo(Texto::cuerpo));
    // Messages are shown literally, even if they contain something that looks like markup.
    m_texto->setTextFormat(Qt::PlainText);
    AppTheme::aplicarRol(m_texto, AppTheme::Rol::textoDeSnack);
    fila->addWidget(m_texto, 1);

    m_accion = new QPushButton(this);
    m_accion->setCursor(Qt::PointingHandCursor);
    AppTheme::aplicarRol(m_accion, AppTheme::Rol::accionDeSnack);
    m_accion->hide();
    fila->addWidget(m_accion, 0, Qt::AlignVCenter);
    connect(m_accion, &QPushButton::clicked, this, [this] {
        // Copied first because ocultar clears m_alAccion. Running it after the hide lets the
        // action show another snack that stays up.
        auto f = m_alAccion;
        ocultar();
        if (f) f();
    });

    // The bar is in no layout of the root, so it must watch the root's resizes to follow them.
    if (m_raiz) m_raiz->installEventFilter(this);
    hide();
}

QString SnackHost::texto() const { return isVisible() ? m_texto->text() : QString(); }

void SnackHost::mostrar(const QString& text, int durationMs) { mostrar(text, {}, {}, durationMs); }

void SnackHost::mostrar(const QString& text, const QString& actionLabel, std::function<void()> onPressed,
                        int durationMs) {
    m_texto->setText(text);
    m_texto->setAccessibleName(text);
    m_alAccion = std::move(onPressed);
    m_accion->setText(actionLabel);
    m_accion->setVisible(!actionLabel.isEmpty());
    // Must follow the text and the button's visibility, since both affect the height of the bar.
    reubicar();
    show();
    raise();
    m_reloj =
        m_timers.singleShot(std::chrono::milliseconds(durationMs < 0 ? m_duracion : durationMs), [this] { ocultar(); });
    emit mostrado(text);
}

void SnackHost::ocultar() {
    m_reloj.cancel();
    // Read before hide() so that ocultado is emitted only if the bar was showing.
    const bool estaba = isVisible();
    hide();
    m_alAccion = nullptr;
    if (estaba) emit ocultado();
}

void SnackHost::reubicar() {
    if (!m_raiz) return;
    const int ancho = qMax(0, m_raiz->width() - 2 * kMargenLados);
    // The wrapped label needs more height as the width shrinks. In a root of 400 x 800 the bar is
    // 370 wide, and a height of 48 puts its top at 742.
    const int alto = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(ancho) : sizeHint().height();
    setGeometry(kMargenLados, m_raiz->height() - kMargenAbajo - alto, ancho, alto);
}

bool SnackHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_raiz && event->type() == QEvent::Resize) reubicar();
    return QWidget::eventFilter(watched, event);
}

void SnackHost::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath forma;
    forma.addRoundedRect(QRectF(rect()), kRadioSnack, kRadioSnack);
    p.fillPath(forma, AppTheme::color(this, AppTheme::Color::panelOscuro));
}

void SnackHost::servirA(QWidget* raiz) { capa_de_ventana::servirA(raiz, staticMetaObject.className(), this); }

SnackHost* SnackHost::of(const QWidget* w) {
    return qobject_cast<SnackHost*>(capa_de_ventana::de(w, staticMetaObject.className()));
}

void mostrarSnack(const QWidget* anyWidgetInWindow, const QString& text, int durationMs) {
    if (SnackHost* host = SnackHost::of(anyWidgetInWindow)) {
        host->mostrar(text, durationMs);
        return;
    }
    // With no host the message isn't shown; it leaves only this warning, its text passed through
    // textoParaElRegistro.
    qWarning().noquote() << "Snack sin ventana:" << textoParaElRegistro(text);
}
