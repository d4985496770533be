#include "core/widgets/capa_de_ventana.h"

#include <QByteArray>
#include <QPointer>
#include <QVariant>

namespace capa_de_ventana {

namespace {

// The root names its layer in a dynamic property; a QPointer, so that a layer destroyed first is never reached.
QByteArray propiedad(const char* tipo) { return QByteArrayLiteral("capaDeVentana.") + tipo; }

QWidget* nombrada(const QWidget* raiz, const QByteArray& nombre) {
    const QVariant v = raiz->property(nombre.constData());
    return v.isValid() ? v.value<QPointer<QWidget>>().data() : nullptr;
}

}  // namespace

void servirA(QWidget* raiz, const char* tipo, QWidget* capa) {
    raiz->setProperty(propiedad(tipo).constData(), QVariant::fromValue(QPointer<QWidget>(capa)));
}

QWidget* de(const QWidget* w, const char* tipo) {
    if (!w) return nullptr;
    const QByteArray nombre = propiedad(tipo);
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (QWidget* capa = nombrada(p, nombre)) return capa;
    // A widget of the window outside every served root (beside the shell, say) takes the window's.
    const QWidget* ventana = w->window();
    if (!ventana) return nullptr;
    for (const QWidget* raiz : ventana->findChildren<QWidget*>())
        if (QWidget* capa = nombrada(raiz, nombre)) return capa;
    return nullptr;
}

}  // namespace capa_de_ventana
