#pragma once
// A text field that is not typed into but tapped, the box of a picker: a click, Enter or Space runs `alTocar`
// (the picker's dialog opens); it shows what was chosen.
#include "core/widgets/app_text_field.h"

#include <functional>

AppTextField* campoDeEleccion(AppTextField::Options opciones, const char* nombre, QWidget* padre,
                              std::function<void()> alTocar);
