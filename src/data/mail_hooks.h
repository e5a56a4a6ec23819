#pragma once

// What the mail queue's writer tells the rest of the program: the e-mail
// indicator window (filled by the data module's window library) and the
// queue's sender, woken after each insert (filled by the shell when this
// machine sends). Empty hooks do nothing.

#include <functional>

#include <QtCore/QString>

namespace dmmail {

struct Hooks {
    std::function<void(const QString& cimzett, const QString& targy, const QString& csatolmany)> indicator;
    std::function<void()> queued;
};

Hooks& hooks();

} // namespace dmmail
