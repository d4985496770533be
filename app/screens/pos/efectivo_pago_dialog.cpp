/*
 * Asks how much cash the customer hands over and works out the change while it is typed. An edit
 * runs from the field through onChanged(), which parses it into m_pagado, to render(), which sets
 * the change, the warning and the button from that one value. Both the button and submitting the
 * field end in confirmar(), which closes with true only when the amount covers the total.
 */
#include "screens/pos/efectivo_pago_dialog.h"

#include "core/formato/dinero.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/etiqueta_de_tema.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <QVBoxLayout>

using R = AppTheme::Rol;

namespace {

// Lets through what the money reader reads and each beginning of it ("1.", "1.234,"): a key or a paste that
// leaves anything else is refused, so "1,234.56" is never kept as the "1,234" it starts with.
class ValidadorDeMonto : public QValidator {
public:
    using QValidator::QValidator;
    // Intermediate keeps an unfinished amount in the field, while QLineEdit holds back its return
    // signal until the text is Acceptable.
    State validate(QString& texto, int&) const override {
        if (!esComienzoDePrecio(texto)) return Invalid;
        return parsePrecio(texto) ? Acceptable : Intermediate;
    }
};

}  // namespace

EfectivoPagoDialog::EfectivoPagoDialog(qint64 total, QWidget* parent) : FormularioDialog(parent), m_total(total) {
    setObjectName(QStringLiteral("EfectivoPagoDialog"));
    setTitle(QStringLiteral("Pago en efectivo"));

    auto* contenido = new QWidget(this);
    contenido->setFixedWidth(320);
    auto* col = columnaSinMargenes(contenido);
    body()->addWidget(contenido);

    auto* filaTotal = new QHBoxLayout;
    filaTotal->addWidget(
        etiquetaDeTema(QStringLiteral("Total"), AppFonts::estilo(Texto::lecturaFuerte), R::textoPrincipal, contenido));
    filaTotal->addStretch(1);
    filaTotal->addWidget(etiquetaDeTema(pesosPlano(total), AppFonts::estilo(Texto::lecturaFuerte), R::textoPrincipal,
                                        contenido, "total"));
    col->addLayout(filaTotal);
    col->addSpacing(Espacio::l);

    m_campo = campoDeMonto(QStringLiteral("¿Con cuánto paga?"), "pagado", contenido);
    // The line edit is the validator's parent and deletes it; setValidator() alone takes no
    // ownership.
    m_campo->lineEdit()->setValidator(new ValidadorDeMonto(m_campo->lineEdit()));
    // textEdited fires for the user's edits only: a setText() from code would leave m_pagado as it
    // was.
    connect(m_campo->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& texto) { onChanged(texto); });
    m_campo->setOnSubmitted([this](const QString&) { confirmar(); });
    col->addWidget(m_campo);
    col->addSpacing(Espacio::l);

    // A widget of its own, so that render() hides the caption and the amount together.
    m_filaVuelto = new QWidget(contenido);
    auto* filaVuelto = new QHBoxLayout(m_filaVuelto);
    filaVuelto->setContentsMargins(0, 0, 0, 0);
    filaVuelto->addWidget(
        etiquetaDeTema(QStringLiteral("Vuelto"), AppFonts::estilo(Texto::subtitulo), R::textoPrincipal, m_filaVuelto));
    filaVuelto->addStretch(1);
    constexpr int kPixelesVuelto = 22;  // the change to hand back, a size of its own
    m_vuelto = etiquetaDeTema(QString(), AppFonts::font(kPixelesVuelto, 700), R::textoDeExito, m_filaVuelto, "vuelto");
    filaVuelto->addWidget(m_vuelto);
    col->addWidget(m_filaVuelto);

    m_noAlcanza = etiquetaDeTema(kNoAlcanza, AppFonts::estilo(Texto::cuerpo), R::textoDeError, contenido, "noAlcanza");
    m_noAlcanza->setWordWrap(true);
    col->addWidget(m_noAlcanza);

    m_confirmar = acciones(QStringLiteral("Confirmar"), "confirmar", [this] { confirmar(); });
    // Needs all the widgets above; with nothing typed yet it shows a change of 0 and disables the
    // button.
    render();
}

QCoro::Task<std::optional<bool>> EfectivoPagoDialog::mostrar(QWidget* desde, qint64 total, TimerSource& timers) {
    auto* dialogo = new EfectivoPagoDialog(total);
    // A guarded pointer, since the dialog may already be gone when the timer below fires.
    QPointer<QLineEdit> edicion = dialogo->campo()->lineEdit();
    // A local, not awaited where made: the focus is asked again once the card shows, before the answer is awaited.
    auto resultado = DialogHost::mostrarConFoco<bool>(desde, dialogo, edicion);
    // Asked again after the first frame: the card may take the focus back while it is laid out.
    const TimerHandle foco = timers.singleShot(std::chrono::milliseconds(0), [edicion] {
        if (edicion) edicion->setFocus(Qt::OtherFocusReason);
    });
    co_return co_await std::move(resultado);
}

// In cents and negative when short: for a total of 150000, 200000 paid gives 50000 and 100000
// gives -50000.
std::optional<qint64> EfectivoPagoDialog::vueltoCentavos() const {
    if (!m_pagado) return std::nullopt;
    return *m_pagado - m_total;
}

// The exact amount, a change of 0, is enough.
bool EfectivoPagoDialog::puedeConfirmar() const {
    const auto vuelto = vueltoCentavos();
    return vuelto && *vuelto >= 0;
}

void EfectivoPagoDialog::onChanged(const QString& texto) {
    // Unreadable text resets m_pagado to none, so an amount typed earlier cannot be confirmed by
    // mistake.
    m_pagado = parsePrecio(texto);
    render();
}

void EfectivoPagoDialog::render() {
    const auto vuelto = vueltoCentavos();
    // No amount yet is not a shortfall: the change row stays visible and no warning appears, but
    // puedeConfirmar() still keeps the button off.
    const bool alcanza = !vuelto || *vuelto >= 0;
    m_filaVuelto->setVisible(alcanza);
    m_noAlcanza->setVisible(!alcanza);
    m_vuelto->setText(pesosPlano(vuelto.value_or(0)));
    m_confirmar->setEnabled(puedeConfirmar());
}

void EfectivoPagoDialog::confirmar() {
    // Checked again because submitting the field gets here without passing through the button's
    // disabled state.
    if (puedeConfirmar()) cerrar(QVariant(true));
}
