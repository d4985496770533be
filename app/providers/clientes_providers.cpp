/*
 * Holds the customer search as a filter replaced whole, so copyWith carries nothing over from the
 * previous one.
 */
#include "providers/clientes_providers.h"

#include <utility>

ClienteFilters ClienteFilters::copyWith(std::optional<QString> search) const {
    return ClienteFilters{std::move(search)};
}

ClienteFilters ClienteFiltersNotifier::build(Ref&) { return ClienteFilters{}; }

void ClienteFiltersNotifier::setSearch(std::optional<QString> search) { setState(state().copyWith(std::move(search))); }
