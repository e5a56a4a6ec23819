#pragma once

// The tax-form program's data: the field list of a form read from its
// template file, and the values stored per form in the database. Callers
// reach them through taxFormsOf(TDM&); the data module keeps the field list
// and the values.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include "data/dm_fwd.h"

namespace platform::db {
class MemTable;
}

class TaxFormsService {
public:
    // The field list of a tax form: nyotmatvany, sorszam, MezoNeve,
    // MezoTipus, MezoHossz, Lap, Sor, Oszlop, Dinamikus, EAzon (in the order
    // a template line gives them).
    platform::db::MemTable& ANYK_kbmMemTable();
    // Loads a field-list template (a header line, then one line per field
    // with its values separated by ","; reading stops at the first empty
    // line) into `table`, which is emptied first. A missing file: a box,
    // false, the table as it was. A value its field cannot take throws
    // DbError.
    bool ANYK_ReadData(platform::db::MemTable& table, const QString& fileName);
    // sorszam of the field named so (exact, case-sensitive) or standing at
    // that row and column of ANYK_kbmMemTable(); "???" when there is none.
    QString ANYK_GetSorszam_MezoNev(const QString& mezoNev);
    QString ANYK_GetSorszam_SorOszlop(int sor, int oszlop);
    // The stored values of a form (_abev, name=value lines), written to
    // "abev_fields.txt" of the temporary folder and loaded from there into
    // the data module's list; a form without a row gives none. False, after
    // a message, when that file cannot be written or read (the list stays
    // empty).
    bool RefillANYKMezok(const QString& nev);
    // The values loaded last, as name=value lines in the stored order.
    const QStringList& ANYKMezok() const;
    // The value of that name among the loaded values (the name compared
    // ignoring case, the first line wins); empty when missing.
    QString GetANYKMezo(const QString& nev);

private:
    explicit TaxFormsService(TDM& dm) : m_dm(dm) {}
    friend TaxFormsService taxFormsOf(TDM& dm);
    TDM& m_dm;
};

TaxFormsService taxFormsOf(TDM& dm);
