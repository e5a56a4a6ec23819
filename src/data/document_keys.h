#pragma once

// Counter keys besides the document kinds (which number their main number):
// the stock-movement number, a work sheet's reference number, production
// runs, hotel bookings; cash vouchers count under 100 plus their direction
// (PenztarBizszamKey, numbering_service.h).
// And the preview flag of the snapshot and look-up services: 1 reads and
// writes the _prev_ copies of the document and snapshot tables.

namespace dmkeys {

inline constexpr int kBizszamRaktarMozgas = 1;
inline constexpr int kBizszamHivszam = 925;
inline constexpr int kBizszamGyartas = 50;
inline constexpr int kBizszamSzallofoglalas = 57;

inline constexpr int kPreview = 1;

} // namespace dmkeys
