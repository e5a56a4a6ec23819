#pragma once

// The rules of the printed forms' register ("Nyomtatványok"): the program's
// internal forms, a new form started from the default forms, the default
// flag, page numbers and the order of the variables. Every change that writes
// more than one row is one transaction: it happens whole or not at all.

#include <QtCore/QString>

class TDM;

namespace printing::forms {

// The codes of the program's own forms.
inline const QString BelsoNyomtatvanyKodok = QStringLiteral("497,498,499,503,542,733,735,739,DIJ");

// True when a non-empty code occurs anywhere in the internal codes' text (so
// a piece of it, such as 49 or DI, counts too); an empty code never does.
bool BelsoNyomtatvany(const QString& kod);

class NyomtatvanyTorzs {
public:
    explicit NyomtatvanyTorzs(TDM& dm) : m_dm(dm) {}

    // A new form ("névtelen", in use, letterhead on its first page) with the
    // pages (without their remarks) and variables of every default form that
    // is not a letterhead, positions and page numbers kept; its key.
    int UjAlapertelmezettbol();
    // Makes the form the default of its kind (letterheads and other forms
    // apart): the previous default of the same kind loses the flag in the
    // same transaction. `alapertelmezett` false only clears the form's flag.
    void SetAlapertelmezett(int kod, bool alapertelmezett);
    // The page number a new page of the form gets: the largest + 1, 1 for
    // the first.
    int KovetkezoLap(int fejKod);
    // Adds a page with the next number; its key.
    int UjLap(int fejKod);
    // The position a new variable gets: the largest + 1, 1 for the first.
    int KovetkezoValtozo(int fejKod);
    // Swaps the variable with its nearest neighbour above (fel) or below;
    // false when it has none (nothing changes).
    bool ValtozoMozgat(int valtozoKod, bool fel);
    // A code change is refused when the new code counts as internal.
    static bool KodModosithato(const QString& ujKod) { return !BelsoNyomtatvany(ujKod); }

private:
    TDM& m_dm;
};

} // namespace printing::forms
