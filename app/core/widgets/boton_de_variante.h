#pragma once
// A push button in one of the theme's variants ("texto", "contorno", "relleno", "chip";
// "contornoError": outlined in the error colour, for an action that voids), with the pointing
// hand, named so tests find it (no name: none set).
//
//   m_volver = botonDeVariante(QStringLiteral("Volver a ingresar"), "texto", "volverAIngresar", this);
#include <QString>

class QPushButton;
class QWidget;

QPushButton* botonDeVariante(const QString& texto, const char* variante, const char* nombre, QWidget* padre);
