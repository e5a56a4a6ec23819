// Bound kinds, a kept numbered line, "no kind" and comments pass.
#include <QtCore/QString>

// a comment may quote "bizonylat_fajta = 5" and "12345678-1-12"
const QString kBound = QStringLiteral("WHERE rmf.bizonylat_fajta = ANY($1::int[]) AND rmf.bizonylat_fajta = $2::int");
const QString kNone = QStringLiteral("SET forras_bizonylat_fajta = 0");
const QString kKept = QStringLiteral("   and (not(raktar_mozgas_fej.bizonylat_fajta = 101))"); // kind-literal-kept: the support file shows this line
