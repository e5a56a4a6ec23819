#pragma once

// The partner's further addresses, contacts, bank accounts and assigned
// discounts as the data sheet writes them, without any widget.
//
// A sub-row belongs to a stored partner: while the partner itself is being
// inserted it has no code yet, so nothing is added. Every write runs in one
// transaction of its own on the given connection: the partner row is locked
// first, so two workstations saving a default of the same partner at once
// wait for each other; the other defaults are cleared before the row is
// written, and the only row of its kind becomes the default. The database's
// partial unique indexes keep a single default whatever else writes.
// The audit row is written once the change is committed.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantHash>

class TDM;
namespace platform::db {
class Connection;
}

namespace partners {

enum class SubRowKind { Cim, Kapcsolat, Bank };

// One row as the sub-list's panel holds it: column names in lower case,
// without `kod` and `partner_kod`.
struct SubRow {
    int kod = 0;        // 0: a new row
    int partnerKod = 0; // 0: the partner is not stored yet
    QVariantHash values;
};

// The statement of the partner's rows of a kind (:Partner_kod), in list
// order.
QStringList subRowListSql(SubRowKind kind);

// The audit category and text of a row ("PARTNER, CÍMTÁR", ...).
QString subRowLogCategory(SubRowKind kind);
QString subRowLogText(SubRowKind kind, int partnerKod, const QVariantHash& values);

class PartnerSubRows {
public:
    PartnerSubRows(TDM& dm, platform::db::Connection& conn);

    // Saves a row (new: the right to insert partners; edited: to edit
    // them); returns its code. Refused (a message, then a silent abort)
    // without the right, without a stored partner, or with a mandatory
    // address field empty.
    int save(SubRowKind kind, const SubRow& row);
    // Deletes a row of the partner: needs the right to edit partners.
    void remove(SubRowKind kind, int kod);

    // Discounts: assigning and removing need the right to edit partners.
    void assignDiscount(int partnerKod, int kedvezmenyKod);
    void removeDiscount(int partnerKedvezmenyKod);
    void removeAllDiscounts(int partnerKod);

    // Whether the logged user holds torzs_jog_partner_<suffix> ("i", "e", "d").
    bool hasRight(const char* suffix) const;

private:
    void requireRight(const char* suffix) const;
    void requireStoredPartner(SubRowKind kind, int partnerKod) const;

    TDM& m_dm;
    platform::db::Connection& m_conn;
};

} // namespace partners
