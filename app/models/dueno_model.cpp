/*
 * Reads an owner and the short form of each pet, whose elements go through
 * MascotaResumenModel::fromJson. A pet's description is computed on demand from species and breed,
 * not stored.
 */
#include "models/dueno_model.h"

#include "core/json/lectura.h"
#include "models/mascota_textos.h"

MascotaResumenModel MascotaResumenModel::fromJson(const Json& json) {
    leer::objeto(json);
    MascotaResumenModel m;
    m.id = leer::texto(json, "id");
    m.nombre = leer::texto(json, "nombre");
    m.especie = leer::texto(json, "especie");
    m.raza = leer::textoOpcional(json, "raza");
    // Looked up directly instead of through a typed reader, since only its presence matters: a
    // value of whatever type other than null marks the pet as deceased.
    const auto fallecida = json.find("fallecida_at");
    // The end() test must come first, as the iterator may only be dereferenced when the key was
    // found.
    m.fallecida = fallecida != json.end() && !fallecida->is_null();
    return m;
}

QString MascotaResumenModel::descripcion() const { return descripcionDeMascota(especie, raza); }

DuenoModel DuenoModel::fromJson(const Json& json) {
    leer::objeto(json);
    DuenoModel d;
    d.id = leer::texto(json, "id");
    d.nombre = leer::texto(json, "nombre");
    d.telefono = leer::textoOpcional(json, "telefono");
    d.direccion = leer::textoOpcional(json, "direccion");
    d.email = leer::textoOpcional(json, "email");
    d.dniCuit = leer::textoOpcional(json, "dni_cuit");
    d.mascotas =
        leer::listaOpcional(json, "mascotas", &MascotaResumenModel::fromJson).value_or(QList<MascotaResumenModel>{});
    return d;
}
