#pragma once
// Base of the small dialogs of one column (the cash register's, a stock adjustment, a price update...): the amount
// and text fields, the filled confirm button, and showing the card over the window with the focus in a given field.
//
//   class AjustarStockDialog : public FormularioDialog { ... };
//   QVBoxLayout* col = columna(contenido);
//   m_cantidad = campo(QStringLiteral("Cantidad"), "cantidad", contenido, AppTextField::KeyboardType::number);
//   m_confirmar = acciones(QStringLiteral("Confirmar"), "confirmar", [this] { confirmar(); });
//   co_return co_await mostrarConFoco<AjusteDeStock>(desde, dialogo, dialogo->campoCantidad());
#include "core/widgets/app_text_field.h"
#include "core/widgets/dialog_host.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class QPushButton;
class QVBoxLayout;
class QWidget;

class FormularioDialog : public DialogCard {
    Q_OBJECT
public:
    // Shows `card` over the window that holds `desde`, moves the focus into `foco`, and gives the card's answer
    // as a T (none when cancelled, dismissed, or when there is no window to show it in).
    template <typename T>
    static QCoro::Task<std::optional<T>> mostrarConFoco(QWidget* desde, DialogCard* card, QWidget* foco);

protected:
    explicit FormularioDialog(QWidget* parent = nullptr);

    // An amount in pesos: the label, the prefix "$ " and the decimal keyboard.
    static AppTextField* campoDeMonto(const QString& etiqueta, const char* nombre, QWidget* padre);
    // A field with a label and an optional hint, named `nombre`.
    static AppTextField* campo(const QString& etiqueta, const char* nombre, QWidget* padre,
                               std::optional<AppTextField::KeyboardType> teclado = AppTextField::KeyboardType::text,
                               const QString& pista = {});

    // `contenido` put in the card's body, at least 340 wide, with a column layout of no margins or spacing.
    QVBoxLayout* columna(QWidget* contenido);

    // "Cancelar" (no answer), then the confirm action as a filled button named `nombre`; pressing it runs
    // `alPresionar`, which closes the card or leaves it open.
    QPushButton* acciones(const QString& texto, const char* nombre, std::function<void()> alPresionar);
};

template <typename T>
QCoro::Task<std::optional<T>> FormularioDialog::mostrarConFoco(QWidget* desde, DialogCard* card, QWidget* foco) {
    DialogHost* host = DialogHost::of(desde);
    if (!host) {
        delete card;
        co_return std::nullopt;
    }
    auto resultado = host->mostrarPara<T>(card);  // shown once this returns
    if (foco) foco->setFocus(Qt::OtherFocusReason);
    co_return co_await std::move(resultado);
}
