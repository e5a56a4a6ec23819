#pragma once

#include <functional>

class TDM;

namespace printing::forms {

// Makes the forms window's pick (`valaszto`: the chosen form's key, 0 for
// none), the variable window and the print controller the windows of a
// user-defined form's print (IniFunct::PrintNyomtatvany), on the data module
// `dm` returns.
void InstallNyomtatvanyAblakok(std::function<TDM&()> dm, std::function<int()> valaszto);

} // namespace printing::forms
