#pragma once

// The preview both uninvoiced-note windows run: the list kind the filter
// chooses gives the report, its rows and its number.

class QWidget;

namespace analyses {

class NemSzamlazottLista;
struct NemSzamlazottSzuro;

// Without a warehouse the run is refused and the focus goes to `raktarMezo`;
// otherwise the list is run and previewed, `lablec[sz.fajta]` remembering
// whether that kind's report already has its footer.
void nemSzamlazottElonezet(NemSzamlazottLista& lista, const NemSzamlazottSzuro& sz, bool (&lablec)[4], QWidget* raktarMezo);

} // namespace analyses
