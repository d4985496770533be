#include "screens/articulos/articulo_detail_screen.h"

ArticuloDetailScreen::ArticuloDetailScreen(QString articuloId, QWidget* parent)
    : PaginaPendiente({QStringLiteral("ArticuloDetailScreen"), QStringLiteral("Artículo"), std::nullopt, true}, parent),
      m_articuloId(std::move(articuloId)) {}
