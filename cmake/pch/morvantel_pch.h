// The app's precompiled header: the standard library and Qt, the JSON library, QCoro and the state container.
#pragma once

#include "qt_pch.h"

#include <QCoro/QCoroTask>

#include "core/json/json.h"
#include "core/state/state.h"
