#pragma once
// The PT Sans faces of the printed documents, from the application's font assets (the ones AppFonts loads
// for the screens). Read on every call, so that a missing asset fails the document instead of letting a
// system copy of the font stand in unnoticed.
#include <QFont>
#include <QString>

#include <stdexcept>

namespace documentos {

class FuenteNoDisponible : public std::runtime_error {
public:
    explicit FuenteNoDisponible(const QString& ruta);
};

struct FuentesDocumento {
    QString regular;  // family of the regular face
    QString negrita;  // family of the bold face

    // The face at a size in points (1 unit on the documents' 72 dpi pages).
    QFont fuente(qreal puntos, bool negrita = false) const;
};

// "assets/fonts/PT_Sans-Web-Regular.ttf" and "assets/fonts/PT_Sans-Web-Bold.ttf" of the asset folder.
// Throws FuenteNoDisponible when either cannot be read or is not a font.
FuentesDocumento cargarFuentesDocumento();
FuentesDocumento cargarFuentesDocumento(const QString& rutaRegular, const QString& rutaNegrita);

}  // namespace documentos
