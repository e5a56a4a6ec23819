/*
 * Holds the prompt as one function object shared by the whole program, so callers need not know
 * the dialog class.
 */
#include "items/vonalkod_bekeres.h"

#include "data/message_box.h"

namespace items {

VonalkodBekeres& vonalkodBekeresAblak()
{
    static VonalkodBekeres ablak;
    return ablak;
}

VonalkodValasz vonalkodBekeres(const VonalkodKeres& keres)
{
    if (!vonalkodBekeresAblak()) {
        master::showNotYetAvailable();
        return {};
    }
    return vonalkodBekeresAblak()(keres);
}

} // namespace items
