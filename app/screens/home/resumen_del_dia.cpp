#include "screens/home/resumen_del_dia.h"

ResumenDelDia::ResumenDelDia(bool ancho, QWidget* parent) : QWidget(parent), m_ancho(ancho) {
    setObjectName(QStringLiteral("ResumenDelDia"));
}
