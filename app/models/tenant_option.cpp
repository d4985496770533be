/*
 * Reads one selectable business from its two required texts.
 */
#include "models/tenant_option.h"

#include "core/json/lectura.h"

TenantOption TenantOption::fromJson(const Json& json) {
    return TenantOption{leer::texto(json, "id"), leer::texto(json, "nombre_comercio")};
}
