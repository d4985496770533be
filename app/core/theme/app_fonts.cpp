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

struct Estado {
    bool ptSansIntentado = false;
    bool ptSansDeAssets = false;
    bool iconosIntentado = false;
    QString familiaIconos;
};

Estado& estado() {
    static Estado e;
    return e;
}

}  // namespace

void load() {
    Estado& e = estado();
    if (e.ptSansIntentado && e.ptSansDeAssets) return;
    e.ptSansIntentado = true;
    const QString regular = addFont(engine::assetPath(QStringLiteral("assets/fonts/PT_Sans-Web-Regular.ttf")));
    const QString bold = addFont(engine::assetPath(QStringLiteral("assets/fonts/PT_Sans-Web-Bold.ttf")));
    e.ptSansDeAssets = !regular.isEmpty() && !bold.isEmpty();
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
    if (!e.iconosIntentado || e.familiaIconos.isEmpty()) {
        e.iconosIntentado = true;
        e.familiaIconos = addFont(engine::assetPath(QStringLiteral("assets/fonts/MaterialIcons-Regular.ttf")));
        if (e.familiaIconos.isEmpty()) e.familiaIconos = addFont(kSystemMaterialIcons);
    }
    return e.familiaIconos;
}

}  // namespace AppFonts
