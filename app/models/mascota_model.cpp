/*
 * Builds a pet's record from JSON and derives the texts shown for it. The reads fill the fields,
 * and edad and descripcion later compute from them through the shared functions of mascota_textos,
 * so neither text is stored.
 */
#include "models/mascota_model.h"

#include "core/json/lectura.h"
#include "models/mascota_textos.h"

MascotaModel MascotaModel::fromJson(const Json& json) {
    leer::objeto(json);
    MascotaModel m;
    m.id = leer::texto(json, "id");
    m.clienteId = leer::texto(json, "cliente_id");
    m.nombre = leer::texto(json, "nombre");
    m.especie = leer::texto(json, "especie");
    m.raza = leer::textoOpcional(json, "raza");
    m.sexo = leer::textoOpcional(json, "sexo");
    m.pelaje = leer::textoOpcional(json, "pelaje");
    m.fechaNacimiento = leer::diaOpcional(json, "fecha_nacimiento");
    m.nacimientoAproximado = leer::booleano(json, "nacimiento_aproximado", false);
    m.pesoKg = leer::numeroOpcional(json, "peso_kg");
    m.alturaCm = leer::numeroOpcional(json, "altura_cm");
    m.castrado = leer::booleanoOpcional(json, "castrado");
    m.microchip = leer::textoOpcional(json, "microchip");
    m.senasParticulares = leer::textoOpcional(json, "senas_particulares");
    m.alimentacion = leer::textoOpcional(json, "alimentacion");
    m.observaciones = leer::textoOpcional(json, "observaciones");
    m.fallecidaAt = leer::diaOpcional(json, "fallecida_at");
    m.dueno = leer::objetoOpcional(json, "dueno", &DuenoModel::fromJson);
    // The flag is set before the two texts are read, so a block with neither of them still differs
    // from no block at all.
    if (const Json* clinica = leer::objetoOpcional(json, "clinica")) {
        m.tieneClinica = true;
        leer::detalle::enRuta("clinica", [&] {
            m.alergias = leer::textoOpcional(*clinica, "alergias");
            m.enfermedadesCronicas = leer::textoOpcional(*clinica, "enfermedades_cronicas");
        });
    }
    return m;
}

// The reference date is always passed, so edadDe does not read the clock itself. A pet that died
// keeps the age it had then, whatever the clock says. An estimated birth five months back gives
// "aprox. 5 meses".
std::optional<QString> MascotaModel::edad(const Clock& reloj) const {
    if (!fechaNacimiento) return std::nullopt;
    const QString texto = edadDe(*fechaNacimiento, fallecidaAt ? fallecidaAt : reloj.nowLocal(), reloj);
    return nacimientoAproximado ? QStringLiteral("aprox. ") + texto : texto;
}

QString MascotaModel::descripcion() const { return descripcionDeMascota(especie, raza); }
