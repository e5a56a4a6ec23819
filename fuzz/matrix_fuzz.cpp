// Dot-matrix templates: read, then printed over a document with a head and
// two lines (sets "fej" and "tetel") whose fields "nev", "osszeg" and
// "datum" hold a text, a number and a date.
#include <stdexcept>

#include "fuzz_target.h"
#include "printing/matrix/matrix_sablon.h"

using namespace printing::matrix;

LUMARO_FUZZ_TARGET(matrix)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const MatrixSablon t = MatrixSablon::parse(text);
        Adatok a;
        const auto row = [](int n) {
            Sor s;
            s[QStringLiteral("nev")].szoveg = QStringLiteral("Árvíztűrő\ntükörfúrógép %1").arg(n);
            s[QStringLiteral("osszeg")].szam = platform::Decimal(123456) / platform::Decimal(100);
            s[QStringLiteral("datum")].datum = QDate(2024, 3, 1);
            return s;
        };
        a.fejNev = QStringLiteral("fej");
        a.tetelNev = QStringLiteral("tetel");
        a.fej = row(0);
        a.tetelek = {row(1), row(2)};
        (void)t.nyomtat(a);
    } catch (const std::invalid_argument& e) {
        if (!*e.what()) __builtin_trap();
    }
    return 0;
}
