/*
 * Reads a terminal from JSON, keeping the id and only checking the type of its mode.
 */
#include "models/point_device_model.h"

#include "core/json/lectura.h"

PointDeviceModel PointDeviceModel::fromJson(const Json& json) {
    const Json& obj = leer::objeto(json);
    PointDeviceModel device;
    device.id = leer::texto(obj, "id");
    (void)leer::textoOpcional(obj, "operating_mode");
    return device;
}
