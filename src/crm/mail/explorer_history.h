#pragma once

// The preview browser's history and its address box's recent addresses,
// without the window: the history holds the addresses visited since the
// window was last shown with the current position; the recent list holds
// only the addresses the window itself went to, most recent first, for the
// life of the program.

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace crm {

class ExplorerHistory {
public:
    // A new showing: the history empties (the recent list stays).
    void clear();
    // The window starts a navigation of its own (address box, back, forward,
    // refresh, home page).
    void userNavigation() { m_userAddress = true; }
    // Before each navigation, whoever started it: an address already in the
    // history becomes the position; otherwise the entries from the position
    // on are dropped (when the position is not the last) and the address is
    // appended. A navigation of the window's own puts the address first
    // among the recent ones.
    void beforeNavigate(const QString& address);

    const QStringList& entries() const { return m_entries; }
    int position() const { return m_position; }
    const QStringList& recent() const { return m_recent; }
    bool canGoBack() const { return !m_entries.isEmpty() && m_position > 0; }
    bool canGoForward() const { return m_position < m_entries.size() - 1; }
    // The address back or forward goes to; empty when it cannot.
    QString backAddress() const;
    QString forwardAddress() const;

private:
    QStringList m_entries;
    int m_position = -1;
    bool m_userAddress = false;
    QStringList m_recent;
};

} // namespace crm
