#pragma once

// What the partner window checks and corrects when a partner row is typed
// into and saved, without any widget: the tax-number, personal tax id and
// social-security number checks as the fields are typed, the steps of a
// save after the editor's mandatory fields, and the reminder after it.
// Almost everything is a warning; only the payment method stops a save here
// (the other mandatory fields are the editor's).

#include <functional>
#include <optional>

#include <QtCore/QString>
#include <QtCore/QVariant>

class TDM;
namespace platform::db {
class Connection;
class Dataset;
}
namespace master {
class MasterEditor;
}

namespace partners {

// The tabs of the data sheet, as the rules name them.
inline const QString kTabAdatok = QStringLiteral("Adatok");
inline const QString kTabKapcsolat = QStringLiteral("Kapcsolat");
inline const QString kTabBank = QStringLiteral("Bank és fizetés");
inline const QString kTabEgyeb = QStringLiteral("Egyéb");

class PartnerSaveRules {
public:
    explicit PartnerSaveRules(TDM& dm);

    // The spreadsheet import writes rows through the partner's dataset:
    // while it runs the typing checks say nothing.
    bool importRunning = false;
    // Brings a tab of the sheet to the front and focuses the control of a
    // field (empty: the tab only). Unset: nowhere (headless callers).
    std::function<void(const QString& tab, const QString& field)> showTab;

    // A field of the row was typed into (its name in lower case).
    void fieldChanged(platform::db::Dataset& row, const QString& field);
    // The save's checks and corrections after the mandatory fields; a
    // refusal throws a silent abort after its message.
    void beforePost(platform::db::Dataset& row);
    // After the save: the reminder of a missing invoice recipient.
    void afterPost(platform::db::Dataset& row);

    // The country's two-letter code by its name; empty when unknown.
    QString countryCode(const QString& orszag) const;
    // Whether a country counts as a member state (by its code).
    static bool isEuCountry(const QString& code);

    // The owner firm's tax number (read once per window opening).
    QString ownerTaxNumber;

    // The web-shop password is kept apart from the partner's row: the list
    // never reads it. What the user typed waits here until the save writes
    // it with the row: as a password hash, or, for the owner whose pair holds
    // two web-shop addresses, as typed. Empty text removes it.
    void webshopPasswordTyped(const QString& text) { m_typedPassword = text; }
    // The typed text is given up (the sheet left editing); a password already
    // taken by the save is still written once the save has ended.
    void forgetTypedWebshopPassword() { m_typedPassword.reset(); }
    void forgetWebshopPassword();
    // Whether the partner has one stored; `address` (when given) gets the
    // stored text, which only the address variant asks for.
    bool webshopPasswordStored(int kod, QString* address) const;
    // Inside the save's transaction, once the row's key is known (or alone
    // after the save when the row itself had nothing to write); once.
    void writeWebshopPassword(platform::db::Connection& conn, int kod);

private:
    void taxNumberTyped(platform::db::Dataset& row);
    void groupTaxNumberTyped(platform::db::Dataset& row);
    void go(const QString& tab, const QString& field);

    TDM& m_dm;
    bool m_saving = false;
    std::optional<QString> m_typedPassword;
    // What the save writes: null, a hash or the address as typed.
    std::optional<QVariant> m_passwordToStore;
};

// Wires the rules into the partner editor's hooks (checks, after the
// committed save) and its dataset's field changes.
void installPartnerSaveRules(master::MasterEditor& editor, PartnerSaveRules& rules);

} // namespace partners
