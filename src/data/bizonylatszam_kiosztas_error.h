#pragma once

#include <stdexcept>

#include <QtCore/QString>

// Raised by a save, storno or cash posting when the numbering handed out no
// number; it rolls back the transaction of the save. Carries only its
// message, one of the three below.
class EBizonylatszamKiosztasError : public std::runtime_error {
public:
    explicit EBizonylatszamKiosztasError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    const QString& message() const { return m_message; }

    // Main number of a document, its stock-movement number, a cash voucher.
    static QString bizonylatszam() { return QStringLiteral("Sikertelen bizonylatszám kiosztás !"); }
    static QString raktarMozgas() { return QStringLiteral("Sikertelen raktármozgás bizonylatszám kiosztás !"); }
    static QString penztarbizonylat() { return QStringLiteral("Sikertelen pénztárbizonylatszám kiosztás !"); }

private:
    QString m_message;
};
