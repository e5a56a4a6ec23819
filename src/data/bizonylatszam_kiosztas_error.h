#pragma once

#include <stdexcept>

#include <QtCore/QString>

// Raised by a save, storno or cash posting when the numbering handed out no
// number; it rolls back the transaction of the save. Carries its message:
// one of the three below when the counter gave no number, or the database's
// own failure (a lost connection named as such) when the numbering could
// not even be asked.
class EBizonylatszamKiosztasError : public std::runtime_error {
public:
    explicit EBizonylatszamKiosztasError(const QString& message, bool kapcsolatHiba = false)
        : std::runtime_error(message.toStdString())
        , m_message(message)
        , m_kapcsolatHiba(kapcsolatHiba)
    {
    }
    const QString& message() const { return m_message; }
    // The connection to the server was lost while the number was asked for:
    // the transaction is gone with it.
    bool kapcsolatHiba() const { return m_kapcsolatHiba; }

    // Main number of a document, its stock-movement number, a cash voucher.
    static QString bizonylatszam() { return QStringLiteral("Sikertelen bizonylatszám kiosztás !"); }
    static QString raktarMozgas() { return QStringLiteral("Sikertelen raktármozgás bizonylatszám kiosztás !"); }
    static QString penztarbizonylat() { return QStringLiteral("Sikertelen pénztárbizonylatszám kiosztás !"); }
    // The program's words for a server connection that broke mid-way.
    static QString kapcsolat(const QString& ok)
    {
        return QStringLiteral("Hiba a szerverkapcsolatban kommunikációs folyamat közben. (") + ok + QStringLiteral(")");
    }

private:
    QString m_message;
    bool m_kapcsolatHiba = false;
};
