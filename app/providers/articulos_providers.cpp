/*
 * Holds the article search as a value replaced whole on each change, which is what
 * articulosListProvider watches.
 */
#include "providers/articulos_providers.h"

#include <utility>

ArticuloFilters ArticuloFilters::copyWith(std::optional<QString> search) const {
    return ArticuloFilters{std::move(search)};
}

ArticuloFilters ArticuloFiltersNotifier::build(Ref&) { return ArticuloFilters{}; }

void ArticuloFiltersNotifier::setSearch(std::optional<QString> search) {
    setState(state().copyWith(std::move(search)));
}
