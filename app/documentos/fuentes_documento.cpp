#include "documentos/fuentes_documento.h"

#include "engine/assets.h"

#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QStringList>

namespace documentos {

namespace {

// The family of a font file's bytes, registered once per distinct content.
QString registrar(const QString& ruta) {
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) throw FuenteNoDisponible(ruta);
    const QByteArray datos = archivo.readAll();
    if (datos.isEmpty()) throw FuenteNoDisponible(ruta);
    static QHash<QByteArray, QString> registradas;
    if (auto it = registradas.constFind(datos); it != registradas.constEnd()) return it.value();
    const int id = QFontDatabase::addApplicationFontFromData(datos);
    const QStringList familias = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (familias.isEmpty()) throw FuenteNoDisponible(ruta);
    registradas.insert(datos, familias.first());
    return familias.first();
}

}  // namespace

FuenteNoDisponible::FuenteNoDisponible(const QString& ruta)
    : std::runtime_error(QStringLiteral("No se pudo cargar la fuente %1.").arg(ruta).toStdString()) {}

QFont FuentesDocumento::fuente(qreal puntos, bool negritaPedida) const {
    QFont f(negritaPedida ? negrita : regular);
    f.setPointSizeF(puntos);
    f.setWeight(negritaPedida ? QFont::Bold : QFont::Normal);
    // Unhinted: the measured and the painted text are the same whatever the device.
    f.setHintingPreference(QFont::PreferNoHinting);
    // No ligatures: "fi" drawn as one glyph reads as U+FB01 in the text layer, and a search for the word fails.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

FuentesDocumento cargarFuentesDocumento() {
    return cargarFuentesDocumento(engine::assetPath(QStringLiteral("assets/fonts/PT_Sans-Web-Regular.ttf")),
                                  engine::assetPath(QStringLiteral("assets/fonts/PT_Sans-Web-Bold.ttf")));
}

FuentesDocumento cargarFuentesDocumento(const QString& rutaRegular, const QString& rutaNegrita) {
    FuentesDocumento f;
    f.regular = registrar(rutaRegular);
    f.negrita = registrar(rutaNegrita);
    return f;
}

}  // namespace documentos
