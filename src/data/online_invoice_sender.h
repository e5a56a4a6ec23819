#pragma once

// What this program and the separate online-invoice sender agree on. They
// meet only in the firm's database:
// - raktar_mozgas_fej.nav_kuldendo = Queued marks a saved invoice for the
//   sender (set by the document entry and by the picking activation);
// - the sender signs its presence in _currentip_nav (local_ip,
//   lastsign_date, lastsign_time) while it runs, and logs in nav_invoices;
// - it counts as running when it signed today within SignWindowSeconds.
// The program never waits for the sender.

namespace OnlineInvoiceSender {

inline constexpr int Queued = 1;
inline constexpr int SignWindowSeconds = 225;

} // namespace OnlineInvoiceSender
