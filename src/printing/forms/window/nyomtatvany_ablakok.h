#pragma once

#include <functional>

namespace printing::forms {

// Makes the forms window's pick (`valaszto`: the chosen form's key, 0 for
// none), the variable window and the print controller the windows of a
// user-defined form's print (IniFunct::PrintNyomtatvany).
void InstallNyomtatvanyAblakok(std::function<int()> valaszto);

} // namespace printing::forms
