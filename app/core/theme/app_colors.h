#pragma once
// The named colours of the application (ARGB). Screens use these instead of literals.
#include <QColor>
#include <QRgb>

namespace AppColors {

inline constexpr QRgb primary = 0xFF1F7A72;   // primary teal
inline constexpr QRgb darkText = 0xFF12403C;  // dark text and dark panels
inline constexpr QRgb muted = 0xFF4F6663;     // muted text
inline constexpr QRgb mint = 0xFFC7E5E1;      // light mint text on dark panels
inline constexpr QRgb border = 0xFFD9E4E2;    // borders and dividers
inline constexpr QRgb page = 0xFFF2F6F5;      // page background
inline constexpr QRgb darkPage = 0xFF0F2A27;  // page background of the dark pages
inline constexpr QRgb success = 0xFF1E9E6F;
inline constexpr QRgb error = 0xFFE0505F;
inline constexpr QRgb warning = 0xFFE8A23C;
inline constexpr QRgb callToAction = 0xFFF26B3A;
inline constexpr QRgb white = 0xFFFFFFFF;
inline constexpr QRgb scrim = 0x8A000000;  // backdrop under dialogs: black at 54 %
// Accent colours of the navigation sections (side menu and home shortcuts).
inline constexpr QRgb seccionPacientes = 0xFF8B5FE0;  // also "Clientes"
inline constexpr QRgb seccionVacunas = 0xFFE8A23C;
inline constexpr QRgb seccionArticulos = 0xFFE0913D;
inline constexpr QRgb seccionCaja = 0xFFE0637A;
inline constexpr QRgb seccionPerfil = 0xFF6C7A94;
inline constexpr QRgb seccionEmpleados = 0xFF4F9D6E;
inline constexpr QRgb seccionProveedores = 0xFF3D7A9E;
inline constexpr QRgb seccionCompras = 0xFFB5892C;
inline constexpr QRgb seccionReportes = 0xFF6E5AA8;
inline constexpr QRgb seccionPresupuestos = 0xFF5C7CE0;
inline constexpr QRgb seccionRemitos = 0xFF3D9E7A;
inline constexpr QRgb seccionNotasCredito = 0xFFCC5B5B;

// Sales
inline constexpr QRgb ventas = 0xFF1FA6A6;          // the sales teal of the "Ventas" section
inline constexpr QRgb pointCancelado = 0xFF6C7A94;  // a cancelled Point charge: grey-blue
inline constexpr QRgb pointDevuelto = 0xFFCC5B5B;   // a refunded Point charge: muted red

// The same colour with another opacity (0..1).
inline QColor withOpacity(QRgb rgb, qreal opacity) {
    QColor c = QColor::fromRgba(rgb);
    c.setAlphaF(float(opacity));
    return c;
}

inline QColor color(QRgb rgb) { return QColor::fromRgba(rgb); }

}  // namespace AppColors
