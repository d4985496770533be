#include "screens/comun/formulario_dialog.h"

#include "core/widgets/app_text_field.h"
#include "core/widgets/disposicion.h"

#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace dialogo_de_caja {

AppTextField* campoDeMonto(const QString& etiqueta, const char* nombre, QWidget* padre) {
    AppTextField::Options o;
    o.label = etiqueta;
    o.prefix = QStringLiteral("$ ");
    o.keyboardType = AppTextField::KeyboardType::decimal;
    auto* campo = new AppTextField(std::move(o), padre);
    campo->setObjectName(QString::fromLatin1(nombre));
    return campo;
}

AppTextField* campo(const QString& etiqueta, const char* nombre, QWidget* padre,
                    std::optional<AppTextField::KeyboardType> teclado, const QString& pista) {
    AppTextField::Options o;
    o.label = etiqueta;
    o.keyboardType = teclado;
    o.hint = pista;
    auto* c = new AppTextField(std::move(o), padre);
    c->setObjectName(QString::fromLatin1(nombre));
    return c;
}

QVBoxLayout* columna(DialogCard* card, QWidget* contenido) {
    contenido->setMinimumWidth(340);
    auto* col = columnaSinMargenes(contenido);
    card->body()->addWidget(contenido);
    return col;
}

QPushButton* acciones(DialogCard* card, const QString& texto, const char* nombre, std::function<void()> alPresionar) {
    card->addAction(QStringLiteral("Cancelar"));
    QPushButton* b = card->addAction(texto, std::move(alPresionar));
    b->setObjectName(QString::fromLatin1(nombre));
    b->setProperty("variante", QStringLiteral("relleno"));
    b->style()->unpolish(b);
    b->style()->polish(b);
    return b;
}

}  // namespace dialogo_de_caja
