#pragma once

// A pick whose request carries a value the window holds for the pick alone
// (the partner a project list is narrowed to, the row to start from).

#include <QtCore/QString>

#include "data/pick_contract.h"

namespace masters {

// `preset` taken out of `request` into `into` while `pick` runs on the rest
// of the request; `into` is empty again afterwards.
template <class T, class Pick>
pick::PickResult pickWithPreset(const pick::PickRequest& request, const QString& preset, T& into, Pick pick)
{
    pick::PickRequest rest = request;
    into = rest.presets.take(preset).template value<T>();
    pick::PickResult r = pick(rest);
    into = T{};
    return r;
}

} // namespace masters
