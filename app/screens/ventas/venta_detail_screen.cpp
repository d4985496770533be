#include "screens/ventas/venta_detail_screen.h"

VentaDetailScreen::VentaDetailScreen(QString ventaId, QWidget* parent)
    : PaginaPendiente({QStringLiteral("VentaDetailScreen"), QStringLiteral("Venta"), std::nullopt, true}, parent),
      m_ventaId(std::move(ventaId)) {}
