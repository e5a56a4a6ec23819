#pragma once

// A unit row of a line that the document itself brings (a loader or a
// filling): the identifier with its quantity, all of it free, tied to no
// delivery-note unit.

#include <QtCore/QString>

#include "documents/entry/session/line_fields.h"
#include "platform/db/mem_table.h"

namespace documents::entry {

inline void sajatEgyedSor(platform::db::MemTable& egyedek, int sorKod, const QString& azonosito,
                          const platform::Decimal& mennyiseg)
{
    egyedek.append();
    lines::setNum(egyedek, "rm_kod", sorKod);
    lines::setTxt(egyedek, "egyedi_azonosito", azonosito);
    lines::setDec(egyedek, "Mennyiseg", mennyiseg);
    lines::setDec(egyedek, "szabad", mennyiseg);
    lines::setNum(egyedek, "szallitos_tetel_kod", 0);
    egyedek.post();
}

// Drops every unit row of the line `sorKod`.
inline void egyedSoraiTorlese(platform::db::MemTable& egyedek, int sorKod)
{
    egyedek.checkBrowseMode();
    egyedek.first();
    while (!egyedek.eof()) {
        if (lines::num(egyedek, "rm_kod") == sorKod) egyedek.deleteRecord();
        else egyedek.next();
    }
}

} // namespace documents::entry
