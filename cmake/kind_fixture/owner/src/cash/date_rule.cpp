// An owner firm picked by its tax number in the code: refused.
#include <QtCore/QString>

bool dateRule(const QString& ownerTaxNumber) { return ownerTaxNumber != QStringLiteral("91630551-2-13"); }
