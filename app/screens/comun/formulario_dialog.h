#pragma once
// Base of the small dialogs of one column (the cash register's, a stock adjustment, a price update...): the amount
// and text fields and the filled confirm button; DialogHost::mostrarConFoco shows one with the focus in a field.
//
//   class AjustarStockDialog : public FormularioDialog { ... };
//   QVBoxLayout* col = columna(contenido);
//   m_cantidad = campo(QStringLiteral("Cantidad"), "cantidad", contenido, AppTextField::KeyboardType::number);
//   m_confirmar = acciones(QStringLiteral("Confirmar"), "confirmar", [this] { confirmar(); });
//   co_return co_await DialogHost::mostrarConFoco<AjusteDeStock>(desde, dialogo, dialogo->campoCantidad());
#include "core/widgets/app_text_field.h"
#include "core/widgets/dialog_host.h"

#include <QString>

#include <functional>
#include <optional>

class QPushButton;
class QVBoxLayout;
class QWidget;

class FormularioDialog : public DialogCard {
    Q_OBJECT
public:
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
