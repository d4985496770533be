#include "core/theme/app_fonts.h"

#include "engine/assets.h"

#include <QFile>
#include <QFontDatabase>
#include <QList>
#include <QStringList>

namespace AppFonts {
namespace {

struct Estado {
    bool ptSansDeAssets = false;
    bool iconosIntentado = false;
    QString familiaIconos;
    QList<int> ids;
};

Estado& estado() {
    static Estado e;
    return e;
}

// Adds a font file of the asset folder and tells its first family, empty when the file is missing or unreadable.
QString addFont(Estado& e, const QString& archivo) {
    // A file added before the system's list is read loses to the system's copies of the same family (Linux has
    // PT Sans and Material Icons of its own, and wine shows them to Windows programs): the list is read first.
    // The first text would read it anyway.
    QFontDatabase::families();
    const QString path = engine::assetPath(QStringLiteral("assets/fonts/") + archivo);
    if (!QFile::exists(path)) return {};
    const int id = QFontDatabase::addApplicationFont(path);
    if (id < 0) return {};
    e.ids.append(id);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.first();
}

// Always from its TrueType file: under the same family the system may also list its WOFF copies, which FreeType
// would have to unpack whole before the first icon.
void cargarIconos(Estado& e) {
    e.iconosIntentado = true;
    e.familiaIconos = addFont(e, QStringLiteral("MaterialIcons-Regular.ttf"));
}

}  // namespace

void load() {
    Estado& e = estado();
    // Every font is added here, before the first text: a font added later empties Qt's font cache, and every
    // text drawn until then looks for its font again. The same files on every platform (Windows has neither
    // family), so the text measures alike everywhere.
    if (!e.ptSansDeAssets) {
        const QString regular = addFont(e, QStringLiteral("PT_Sans-Web-Regular.ttf"));
        const QString bold = addFont(e, QStringLiteral("PT_Sans-Web-Bold.ttf"));
        e.ptSansDeAssets = regular == family && bold == family;
    }
    if (!e.iconosIntentado || e.familiaIconos.isEmpty()) cargarIconos(e);
}

bool loadedFromAssets() { return estado().ptSansDeAssets; }

QList<int> registeredFontIds() { return estado().ids; }

QFont font(qreal pixelSize, int weight) {
    QFont f(family);
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

Medida medida(Texto estilo) {
    switch (estilo) {
    case Texto::pequeno:
        return {12, 400};
    case Texto::pequenoFuerte:
        return {12, 700};
    case Texto::detalle:
        return {13, 400};
    case Texto::detalleFuerte:
        return {13, 700};
    case Texto::cuerpo:
        return {14, 400};
    case Texto::cuerpoFuerte:
        return {14, 700};
    case Texto::lectura:
        return {15, 400};
    case Texto::lecturaFuerte:
        return {15, 700};
    case Texto::destacado:
        return {16, 400};
    case Texto::destacadoFuerte:
        return {16, 700};
    case Texto::encabezado:
        return {17, 700};
    case Texto::subtitulo:
        return {18, 700};
    case Texto::tituloDePagina:
        return {19, 700};
    case Texto::numero:
        return {20, 700};
    case Texto::titulo:
        return {24, 400};
    case Texto::tituloFuerte:
        return {24, 700};
    }
    return {14, 400};
}

QFont estilo(Texto e) {
    const Medida m = medida(e);
    return font(m.pixeles, m.peso);
}

QString materialIconsFamily() {
    Estado& e = estado();
    if (!e.iconosIntentado || e.familiaIconos.isEmpty()) cargarIconos(e);
    return e.familiaIconos;
}

}  // namespace AppFonts
