#pragma once
// The error-correction level a QR code carries in its format information, read from its modules as a
// reader finds it (the first copy, beside the top-left finder), independent of any encoder.
#include <functional>

namespace testing_support {

// 'L', 'M', 'Q' or 'H'; '?' when the 15 bits are not a valid format word. `oscuro(x, y)`: the module at
// column x, row y of the symbol (0, 0 the top-left corner) is dark.
inline char nivelDeCorreccionQr(const std::function<bool(int x, int y)>& oscuro) {
    int bits = 0;
    auto poner = [&](int i, bool b) { bits |= int(b) << i; };
    for (int i = 0; i <= 5; ++i) poner(i, oscuro(8, i));
    poner(6, oscuro(8, 7));
    poner(7, oscuro(8, 8));
    poner(8, oscuro(7, 8));
    for (int i = 9; i < 15; ++i) poner(i, oscuro(14 - i, 8));
    bits ^= 0x5412;
    const int datos = bits >> 10;
    int resto = datos;
    for (int i = 0; i < 10; ++i) resto = (resto << 1) ^ ((resto >> 9) * 0x537);
    if ((datos << 10 | (resto & 0x3FF)) != bits) return '?';
    static constexpr char kNiveles[] = {'M', 'L', 'H', 'Q'};
    return kNiveles[datos >> 3];
}

}  // namespace testing_support
