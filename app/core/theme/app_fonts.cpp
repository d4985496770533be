#include "core/theme/app_fonts.h"

#include "engine/assets.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>

namespace AppFonts {
namespace {

const QString kSystemMaterialIcons =
    QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf");

// Adds a font file and tells its first family, empty when the file is missing or unreadable.
QString addFont(const QString& path) {
    if (path.isEmpty() || !QFile::exists(path)) return {};
    const int id = QFontDatabase::addApplicationFont(path);
    if (id < 0) return {};
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.first();
}

// Whether the system already offers `familia` upright in regular and bold, the styles the application draws
// with. Reads the system's font list, which the first text reads anyway.
bool delSistema(const QString& familia) {
    if (!QFontDatabase::hasFamily(familia)) return false;
    bool regular = false, negrita = false;
    for (const QString& estilo : QFontDatabase::styles(familia)) {
        if (QFontDatabase::italic(familia, estilo)) continue;
        const int peso = QFontDatabase::weight(familia, estilo);
        regular = regular || peso == QFont::Normal;
        negrita = negrita || peso == QFont::Bold;
    }
    return regular && negrita;
}

struct Estado {
    bool ptSansDeAssets = false;
    bool ptSansDelSistema = false;
    bool iconosIntentado = false;
    QString familiaIconos;
};

Estado& estado() {
    static Estado e;
    return e;
}

// Always from its TrueType file: under the same family the system may also list its WOFF copies, which FreeType
// would have to unpack whole before the first icon.
void cargarIconos(Estado& e) {
    e.iconosIntentado = true;
    e.familiaIconos = addFont(engine::assetPath(QStringLiteral("assets/fonts/MaterialIcons-Regular.ttf")));
    if (e.familiaIconos.isEmpty()) e.familiaIconos = addFont(kSystemMaterialIcons);
}

}  // namespace

void load() {
    Estado& e = estado();
    // Every font is added here, before the first text: a font added later empties Qt's font cache, and every
    // text drawn until then looks for its font again.
    if (!e.ptSansDeAssets && !e.ptSansDelSistema) {
        // The system's copy is the same family (on Linux the assets are copies of it): the bundled files are
        // added only where it is missing, as on Windows.
        e.ptSansDelSistema = delSistema(family);
        if (!e.ptSansDelSistema) {
            const QString regular = addFont(engine::assetPath(QStringLiteral("assets/fonts/PT_Sans-Web-Regular.ttf")));
            const QString bold = addFont(engine::assetPath(QStringLiteral("assets/fonts/PT_Sans-Web-Bold.ttf")));
            e.ptSansDeAssets = !regular.isEmpty() && !bold.isEmpty();
        }
    }
    // After the system's list has been read (above): a file added before it is read loses to the system's
    // copies of the same family.
    if (!e.iconosIntentado || e.familiaIconos.isEmpty()) cargarIconos(e);
}

bool loadedFromAssets() { return estado().ptSansDeAssets; }

QFont font(qreal pixelSize, int weight) {
    QFont f(family);
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

Medida medida(Texto estilo) {
    switch (estilo) {
        case Texto::pequeno: return {12, 400};
        case Texto::pequenoFuerte: return {12, 700};
        case Texto::detalle: return {13, 400};
        case Texto::detalleFuerte: return {13, 700};
        case Texto::cuerpo: return {14, 400};
        case Texto::cuerpoFuerte: return {14, 700};
        case Texto::lectura: return {15, 400};
        case Texto::lecturaFuerte: return {15, 700};
        case Texto::destacado: return {16, 400};
        case Texto::destacadoFuerte: return {16, 700};
        case Texto::encabezado: return {17, 700};
        case Texto::subtitulo: return {18, 700};
        case Texto::tituloDePagina: return {19, 700};
        case Texto::numero: return {20, 700};
        case Texto::titulo: return {24, 400};
        case Texto::tituloFuerte: return {24, 700};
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
