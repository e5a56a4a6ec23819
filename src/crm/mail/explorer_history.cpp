/*
 * Keeps a browser-like history: beforeNavigate moves within or extends the visited addresses, and
 * the flag raised by userNavigation, used up by the next beforeNavigate, decides whether the
 * address also goes first among the recent ones.
 */
#include "crm/mail/explorer_history.h"

namespace crm {

void ExplorerHistory::clear()
{
    m_entries.clear();
    m_position = -1;
}

void ExplorerHistory::beforeNavigate(const QString& address)
{
    const int at = int(m_entries.indexOf(address));
    if (at >= 0) {
        m_position = at;
    } else {
        // With A, B, C and the position at B, going to D leaves A, D.
        if (m_position >= 0 && m_position < m_entries.size() - 1) m_entries.erase(m_entries.begin() + m_position, m_entries.end());
        m_entries.append(address);
        m_position = int(m_entries.size()) - 1;
    }
    if (m_userAddress) {
        m_userAddress = false;
        m_recent.removeAll(address);
        m_recent.prepend(address);
    }
}

QString ExplorerHistory::backAddress() const { return canGoBack() ? m_entries.at(m_position - 1) : QString(); }

QString ExplorerHistory::forwardAddress() const { return canGoForward() ? m_entries.at(m_position + 1) : QString(); }

} // namespace crm
