/*
 * Builds one checkable button per payment code and rebuilds them all when the width of the
 * surrounding window calls for the other presentation. A click goes through tocar, which reports
 * the code and then repaints the checks from m_valor, so a selection changes only once setValor
 * has stored it. The window is watched through an event filter that is renewed on show, since the
 * selector may have been placed in another window since then.
 */
#include "screens/comun/forma_pago_selector.h"

#include "core/breakpoints/breakpoints.h"
#include "core/formato/opciones.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/fila_envolvente.h"
#include "core/widgets/material_icon.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using C = AppTheme::Color;

FormaPagoSelector::FormaPagoSelector(QString valor, AlCambiar alCambiar, QStringList opciones, bool preferirChips,
                                     QWidget* parent)
    : QWidget(parent),
      m_valor(std::move(valor)),
      m_alCambiar(std::move(alCambiar)),
      m_opciones(std::move(opciones)),
      m_preferirChips(preferirChips) {
    setObjectName(QStringLiteral("FormaPagoSelector"));
    columnaSinMargenes(this);
    // This first choice uses the width known during construction; showEvent checks it again. It
    // has to come before construir, which reads m_forma.
    m_forma = formaPara(m_opciones.size(), m_preferirChips, anchoDeVentana(this));
    construir();
}

FormaPagoSelector::Forma FormaPagoSelector::formaPara(qsizetype opciones, bool preferirChips, int anchoVentana) {
    // Three codes give segments at any width. Five codes without the chips preference give
    // segments at 700 and chips at 699; with the preference they give chips at both.
    if (opciones < 4 || (!preferirChips && anchoVentana >= kAnchoSegmentos)) return Forma::segmentos;
    return Forma::chips;
}

void FormaPagoSelector::setValor(const QString& valor) {
    m_valor = valor;
    // Only repaints the checks and does not call m_alCambiar, so a caller may use it from inside
    // that callback. A code that is not among the options leaves every button unchecked.
    marcar();
}

void FormaPagoSelector::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The rule follows the window's width: watch the window this selector is in now.
    if (window() != m_ventana) {
        if (m_ventana) m_ventana->removeEventFilter(this);
        m_ventana = window();
        // When the selector is its own window, no filter is installed on itself.
        if (m_ventana && m_ventana != this) m_ventana->installEventFilter(this);
    }
    revisarForma();
}

bool FormaPagoSelector::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_ventana && event->type() == QEvent::Resize) revisarForma();
    return QWidget::eventFilter(watched, event);
}

void FormaPagoSelector::revisarForma() {
    const Forma forma = formaPara(m_opciones.size(), m_preferirChips, anchoDeVentana(this));
    // A resize arrives for each step of a drag; the buttons are rebuilt only when the rule gives a
    // different form.
    if (forma == m_forma) return;
    m_forma = forma;
    construir();
}

void FormaPagoSelector::construir() {
    if (m_contenido) {
        layout()->removeWidget(m_contenido);
        m_contenido->hide();
        // Deferred deletion lets an old button finish any event it is still handling, while hide()
        // takes the old set off the screen at once.
        m_contenido->deleteLater();
    }
    m_botones.clear();
    m_contenido = new QWidget(this);
    m_contenido->setObjectName(m_forma == Forma::chips ? QStringLiteral("chips") : QStringLiteral("segmentos"));
    QLayout* fila = nullptr;
    if (m_forma == Forma::chips) {
        fila = new FilaEnvolvente(m_contenido, 8, 4);
    } else {
        auto* h = filaSinMargenes(m_contenido);
        fila = h;
    }
    for (int i = 0; i < m_opciones.size(); ++i) {
        const QString codigo = m_opciones[i];
        auto* b = new QPushButton(etiquetaFormaPago(codigo), m_contenido);
        b->setObjectName(QStringLiteral("formaPago"));
        b->setProperty("codigo", codigo);
        b->setCheckable(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setFont(AppFonts::estilo(Texto::cuerpoFuerte));
        if (m_forma == Forma::chips) {
            b->setProperty("variante", QStringLiteral("chip"));
        } else {
            // The position tells the style which end a segment is: three codes give inicio, medio
            // and fin, and a single code gives unico.
            const bool primero = i == 0, ultimo = i + 1 == m_opciones.size();
            b->setProperty("extremo", primero && ultimo ? QStringLiteral("unico")
                                      : primero         ? QStringLiteral("inicio")
                                      : ultimo          ? QStringLiteral("fin")
                                                        : QStringLiteral("medio"));
            AppTheme::aplicarRol(b, AppTheme::Rol::segmento);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        }
        // Connected to clicked, not toggled: marcar calls setChecked, which emits toggled and
        // would otherwise report codes that nobody tapped.
        connect(b, &QPushButton::clicked, this, [this, codigo] { tocar(codigo); });
        fila->addWidget(b);
        m_botones << b;
    }
    layout()->addWidget(m_contenido);
    marcar();
}

void FormaPagoSelector::tocar(const QString& codigo) {
    // A segment that is already selected stays as it is; a chip always reports its code.
    const bool avisar = m_forma == Forma::chips || codigo != m_valor;
    // The callback may destroy this selector, for instance by closing its page, so marcar runs
    // only if it still exists.
    QPointer<FormaPagoSelector> yo(this);
    if (avisar && m_alCambiar) m_alCambiar(codigo);
    if (yo) marcar();  // the caller's choice, not the click's toggle
}

void FormaPagoSelector::marcar() {
    for (QAbstractButton* b : std::as_const(m_botones)) {
        const bool elegido = b->property("codigo").toString() == m_valor;
        // If m_valor is "a" and the user taps "b", Qt has already checked "b"; unless the callback
        // set the new value, this unchecks it and checks "a" again.
        b->setChecked(elegido);
        if (m_forma == Forma::segmentos)
            b->setIcon(elegido ? iconoMaterial(QStringLiteral("check"), AppTheme::color(this, C::titulo), 18)
                               : QIcon());
    }
}
