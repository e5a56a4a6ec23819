#pragma once

// The main documents window's conversion ("BizFord") and project move
// ("ProjektUjrasorolas") operations, registered by action name.

namespace documents::registers {

struct FoBizonylatKornyezet;

void InstallForditoProjektCsere();

// The operations themselves (also run directly by tests).
void BizFord(FoBizonylatKornyezet& env);
void ProjektUjrasorolas(FoBizonylatKornyezet& env);

} // namespace documents::registers
