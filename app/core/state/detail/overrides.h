#pragma once
// Internals of the state container: how an override's replacement is kept and found. Made through the
// providers' overrideWith(...) / overrideWithValue(...); see state.h.
#include <stdexcept>
#include <utility>

namespace state_internal {
struct OverrideBase {
    virtual ~OverrideBase() = default;
};
template <typename Payload>
struct TypedOverride final : OverrideBase {
    explicit TypedOverride(Payload p) : payload(std::move(p)) {}
    Payload payload;
};
// The overrides that apply to one element: its own, else its family's.
struct OverrideLookup {
    const OverrideBase* exact = nullptr;
    const OverrideBase* family = nullptr;
};
template <typename Payload>
const Payload* overridePayload(const OverrideBase* o) {
    if (!o) return nullptr;
    const auto* typed = dynamic_cast<const TypedOverride<Payload>*>(o);
    if (!typed) throw std::logic_error("state: override of another kind of provider");
    return &typed->payload;
}
}  // namespace state_internal
