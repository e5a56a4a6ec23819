#pragma once

// The partner table's columns that a TPartnerInfo takes over one to one, each
// with the member it fills. The data module's partner look-up reads them from
// its statement, the partner list's pick from the list's current row; each
// passes readers of its own source, so a missing column or a null reads the
// way that source reads it.

#include <functional>

#include <QtCore/QDate>
#include <QtCore/QString>

struct TPartnerInfo;

namespace partnercols {

struct Readers {
    std::function<QString(const char* column)> text;
    std::function<int(const char* column)> number;
    std::function<QDate(const char* column)> date;
};

// Fills the members of `p` that the partner row's own columns give (name,
// address, tax numbers, payment, the switches), by column name. Members that
// come from other tables (contacts, addresses, the group) are left as they are.
void readPartnerColumns(TPartnerInfo& p, const Readers& read);

} // namespace partnercols
