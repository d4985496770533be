/*
 * Supplies the building blocks of a one-column form dialog, which a subclass puts together. The
 * two field builders only create and name a field under the given parent, so the caller still has
 * to add it to the layout that columna returns. The buttons go through the base card's addAction,
 * cancel before confirm.
 */
#include "screens/comun/formulario_dialog.h"

#include "core/widgets/app_text_field.h"
#include "core/widgets/disposicion.h"

#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

FormularioDialog::FormularioDialog(QWidget* parent) : DialogCard(parent) {}

AppTextField* FormularioDialog::campoDeMonto(const QString& etiqueta, const char* nombre, QWidget* padre) {
    AppTextField::Options o;
    o.label = etiqueta;
    o.prefix = QStringLiteral("$ ");
    o.keyboardType = AppTextField::KeyboardType::decimal;
    auto* campo = new AppTextField(std::move(o), padre);
    campo->setObjectName(QString::fromLatin1(nombre));
    return campo;
}

AppTextField* FormularioDialog::campo(const QString& etiqueta, const char* nombre, QWidget* padre,
                                      std::optional<AppTextField::KeyboardType> teclado, const QString& pista) {
    AppTextField::Options o;
    o.label = etiqueta;
    o.keyboardType = teclado;
    o.hint = pista;
    auto* c = new AppTextField(std::move(o), padre);
    c->setObjectName(QString::fromLatin1(nombre));
    return c;
}

QVBoxLayout* FormularioDialog::columna(QWidget* contenido) {
    contenido->setMinimumWidth(340);
    auto* col = columnaSinMargenes(contenido);
    body()->addWidget(contenido);
    return col;
}

QPushButton* FormularioDialog::acciones(const QString& texto, const char* nombre, std::function<void()> alPresionar) {
    addAction(QStringLiteral("Cancelar"));
    QPushButton* b = addAction(texto, std::move(alPresionar));
    b->setObjectName(QString::fromLatin1(nombre));
    b->setProperty("variante", QStringLiteral("relleno"));
    // Qt does not match style sheet rules on a dynamic property again when it changes after
    // polishing, so the button goes through unpolish and polish to pick up the new value.
    b->style()->unpolish(b);
    b->style()->polish(b);
    return b;
}
