#pragma once

// Where the tax authority's form-filling program is on this workstation: its
// start file and its import folder, settings of the machine file's [ABEV]
// section (IniFunct::MainTable).

namespace IniFunct {

// Fills an empty start file from the installed program (an "abevjava_start"
// on the PATH, else in ~/abevjava) and an empty import folder from the
// program's KRDIR environment variable (its "import" folder beside
// "eKuldes"), each only when it exists. True when both settings name an
// existing start file and folder. With `showMessages` a box says what is
// missing or wrong, one for each setting:
// "Nincs megadva ABEV indítófájl a beállítások ablakban!",
// "Az ABEV indítófájl hibás - a beállítások ablakban!",
// "Nincs megadva ABEV import könyvtár a beállítások ablakban!",
// "Az ABEV import könyvtár hibás - a beállítások ablakban!".
bool CheckAbevSettings(bool showMessages);

} // namespace IniFunct
