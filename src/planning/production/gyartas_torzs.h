#pragma once

// The bill of materials of a product: which items go into one piece of it
// and how much of each. The rules the window's editor calls: what a product
// may be, the line a product may not hold, the audit texts, and the first
// product the window starts with.

#include <optional>

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace platform::db {
class Connection;
}

namespace platform::db {
class Connection;
}

namespace planning::production {

inline const QString kGyartasNaplo = QStringLiteral("GYÁRTÁS SZÜKSÉGLET");

// Only a finished or semi-finished item is a product.
bool kesztermekTipus(int tetelTipus);
QString kesztermekHiba();
// A product is never its own component.
std::optional<QString> beepulesHiba(int kesztermek, int beepulo);
// The audit text of a line: "Új tétel rögzítve: " / "Módosítás rögzítve: " /
// "Törölve: " followed by product <- component; key.
enum class NaploMuvelet { Uj, Modositas, Torles };
QString naploSzoveg(NaploMuvelet m, const QString& termekNev, const QString& beepuloNev, int kod);

// The first finished or semi-finished item by name (0: none).
int elsoKesztermek(platform::db::Connection& conn);

// The editors' statements: a product's lines by weight of quantity, and its
// operations last first (":kesztermek" names the product).
QStringList gyartasSql();
QStringList gyartasMuveletSql();
// The order number of a new operation: after the product's last one.
int kovetkezoMuveletSorrend(platform::db::Connection& conn, int kesztermek);

} // namespace planning::production
