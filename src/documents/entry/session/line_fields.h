#pragma once

// Small helpers the line and money code share: fields of a table by Latin-1
// name, the program's rounding, the document-kind sets the line rules test.

#include <initializer_list>

#include <QtCore/QString>

#include "data/ini_funct_numbers.h"
#include "documents/entry/session/db_names.h"
#include "platform/core/one_of.h"
#include "platform/db/dataset.h"
#include "platform/decimal/decimal.h"

namespace documents::entry::lines {

inline platform::db::Field& fld(platform::db::Dataset& t, const char* name)
{
    return t.fieldByLatin1(name);
}
inline Decimal dec(platform::db::Dataset& t, const char* name) { return fld(t, name).asDecimal(); }
inline int num(platform::db::Dataset& t, const char* name) { return int(fld(t, name).asInteger()); }
inline QString txt(platform::db::Dataset& t, const char* name) { return fld(t, name).asString(); }
inline void setDec(platform::db::Dataset& t, const char* name, const Decimal& v) { fld(t, name).setAsDecimal(v); }
inline void setNum(platform::db::Dataset& t, const char* name, qlonglong v) { fld(t, name).setAsInteger(v); }
inline void setTxt(platform::db::Dataset& t, const char* name, const QString& v) { fld(t, name).setAsString(v); }

// RD(n, x): the program's rounding (halves to the even neighbour).
inline Decimal RD(int n, const Decimal& x) { return IniFunct::RoundDecimals(n, x); }

using ::platform::oneOf;

// Service and non-stock item types: no stock keeping.
inline bool nemKeszletes(int tetelTipus) { return tetelTipus == 0 || (tetelTipus >= 7 && tetelTipus <= 10); }
inline constexpr int kElolegTipus = 10;

// Net of a gross amount at VAT rate r (percent): gross * 100 / (100 + r),
// multiplied first so that whole results stay exact.
inline Decimal nettoBruttobol(const Decimal& brutto, const Decimal& r) { return brutto * Decimal(100) / (Decimal(100) + r); }
inline Decimal bruttoNettobol(const Decimal& netto, const Decimal& r) { return netto * (r + Decimal(100)) / Decimal(100); }

// The table without its views for a scope.
class Csendben {
public:
    explicit Csendben(platform::db::Dataset& t) : m_t(t) { m_t.disableControls(); }
    ~Csendben() { m_t.enableControls(); }
    Csendben(const Csendben&) = delete;
    Csendben& operator=(const Csendben&) = delete;

private:
    platform::db::Dataset& m_t;
};

} // namespace documents::entry::lines
