/*
 * Keeps one process-wide table from action name to operation: registering fills or removes an
 * entry, and running looks the name up and calls what it finds.
 */
#include "documents/registers/rules/fo_bizonylatok_muveletek.h"

#include <map>

#include "data/message_box.h"

namespace documents::registers {

namespace {
std::map<QString, FoBizonylatMuvelet>& muveletek()
{
    // Built on first use, so a registration made while other files' statics initialize already
    // finds it.
    static std::map<QString, FoBizonylatMuvelet> m;
    return m;
}
} // namespace

void RegisterFoBizonylatMuvelet(const QString& action, FoBizonylatMuvelet run)
{
    if (run) muveletek()[action] = std::move(run);
    else muveletek().erase(action);
}

bool FoBizonylatMuveletVan(const QString& action)
{
    return muveletek().count(action) > 0;
}

void FoBizonylatMuveletFuttat(const QString& action, FoBizonylatKornyezet& env)
{
    const auto it = muveletek().find(action);
    if (it == muveletek().end()) {
        master::showNotYetAvailable();
        return;
    }
    const FoBizonylatMuvelet run = it->second; // the operation may re-register
    run(env);
}

} // namespace documents::registers
