#pragma once

// The VAT codes of the special 0 % rates on a connection (the data module's
// main one for its callers): a plain 0 % rate, the exempt intra-Community
// supply, the exempt export and the domestic reverse charge.

namespace platform::db {
class Connection;
}

namespace dmvat {

// The VAT code of each special 0 % rate, created once when missing
// (joining the caller's transaction).
int Get0AFAKulcs(platform::db::Connection& conn);
int GetEUsMentesAFAKulcs(platform::db::Connection& conn);
int Get3OrszagbeliMentesAFAKulcs(platform::db::Connection& conn);
// The item's own reverse-charge rate when it has one, else the special one.
int GetForditottAdosMentesAFAKulcs(platform::db::Connection& conn, int tetelKod);

} // namespace dmvat
