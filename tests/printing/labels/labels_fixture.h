#pragma once

// The label tests' firm: two items with names, prices and barcodes, and a
// stored layout with the default sheet.

#include <vector>

#include "printing/labels/label_layout.h"
#include "support/firm_fixture.h"

namespace labeltest {

using printing::labels::TCimkeLap;
using printing::labels::TRD_Objects_Properties;

// Items 100 "Alma" and 200 "Barack" with a net/gross price on price kind 1.
inline const QString kItemsSql = QStringLiteral(R"SQL(
INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, tizedesjegy, min_ert_egyseg, vonalkod)
  VALUES (100, 'Alma', 1, 1, 1, 1, 2, 0, '5901234123457'), (200, 'Barack', 1, 1, 1, 1, 2, 0, 'ABC');
INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto, afa_kulcs)
  VALUES (100, 1, 100, 127, 1), (200, 1, 200, 254, 1)
  ON CONFLICT (tetel_kod, egysegar_kod) DO UPDATE
  SET egysegar = EXCLUDED.egysegar, egysegar_brutto = EXCLUDED.egysegar_brutto;
)SQL");

inline TRD_Objects_Properties object(const QString& kind, const QString& field, double left, double top)
{
    TRD_Objects_Properties o = printing::labels::defaultObject(kind, left, top);
    if (!field.isEmpty()) o.FieldName = field;
    o.Autosize = false;
    return o;
}

} // namespace labeltest
