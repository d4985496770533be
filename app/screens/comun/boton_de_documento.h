#pragma once
// The buttons under a document (an invoice, a prescription): print, ticket, share, WhatsApp, copy the link.
#include <QString>

class QPushButton;
class QWidget;

// A button with an 18 px icon in the colour of its variant: "relleno" (filled), "contorno", "texto", or "tonal" (the
// invoice's tinted role). `nombre` is its object name.
QPushButton* botonDeDocumento(const QString& texto, const QString& icono, const char* variante, const char* nombre,
                              QWidget* padre);
