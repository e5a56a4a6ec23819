#pragma once

// Storno and correction of a saved document, the document that modifies an
// invoice's dates and the closing of a supplier order: each replaces a
// document by a new header linked to it. The data module's methods of the
// same names forward here.

class TDM;
namespace dmop {
struct CallerFollowUp;
struct SztornoValtozat;
} // namespace dmop

class StornoService {
public:
    // Writes on the data module's main connection and reads through it what
    // a replacing document needs (numbers, look-ups, the printed texts, the
    // dialogs of the window library). Failures and after-commit steps of an
    // operation made inside the caller's transaction go to `later`.
    StornoService(TDM& dm, dmop::CallerFollowUp& later);

    // What TDM's methods of the same names promise (dm.h).
    int BizonylatSztorno(int kod, bool interaktiv, bool datumMegtartas);
    int BizonylatHelyesbites(int kod, bool interaktiv, bool datumMegtartas);
    int BizonylatSzEgytekOkirat(int kod, bool interaktiv);
    int RendelesLezaras(int kod);

private:
    int write(int kod, bool interaktiv, bool datumMegtartas, const dmop::SztornoValtozat& valtozat);

    TDM& m_dm;
    dmop::CallerFollowUp& m_later;
};
